#pragma once
#include <QList>
#include <QString>

#include <stdexcept>

// A file that exists but cannot be read, or cannot be written.
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key and value file of sections, read whole and written whole.
//
// Read form: each line is taken without the codes 0 to 32 at its ends; empty lines and
// lines beginning with ";" are skipped, and so is every line before the first section.
// "[name]" opens a section; within a section "key = value" defines a key (blanks around
// the key and the value dropped, the value is everything after the first "="), and a line
// without "=" is kept as it is. A missing file reads as an empty one.
//
// Written form: for each section in file order "[name]", its lines ("key=value", or the
// line kept as it was), then an empty line; every line ends with LF. Comments, empty
// lines and the lines before the first section are not written back.
//
// Section and key names match without regard to the case of a-z; a repeated section
// continues the first one of that name. The file is Latin-1, one byte per character, so
// whatever other sections hold goes back byte for byte; a leading UTF-8 byte order mark
// is skipped; a character above U+00FF is written as "?".
class IniFile {
public:
    // A key and value file is a few lines; anything larger, and anything that is not a
    // regular file (a FIFO, a device), is a file that cannot be read.
    static constexpr qint64 kMaxBytes = 64 * 1024;

    // Reads the whole file now. Throws IniError when it exists but cannot be read.
    explicit IniFile(const QString& path);

    // The value of the key, or defaultValue when the section or the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Changes the copy in memory only; a missing section is added at the end.
    void writeString(const QString& section, const QString& key, const QString& value);

    // The whole file in its written form.
    QByteArray toBytes() const;
    // Replaces the file with the written form so that a failed write leaves the previous
    // file whole, also where the folder refuses new files (SafeFile::write). Throws
    // IniError on failure.
    void save() const;

    const QString& path() const { return m_path; }

private:
    struct Line {
        bool isKey = false;
        QString key;   // isKey
        QString value; // isKey; otherwise the line as it was read
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    void parse(const QByteArray& bytes);
    qsizetype sectionIndex(const QString& name) const; // -1 when missing

    QString m_path;
    QList<Section> m_sections;
};
