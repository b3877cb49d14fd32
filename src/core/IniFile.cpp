/*
 * Loads the file once through SafeFile::read into a list of sections, each keeping its key lines
 * and plain lines in file order. readString and writeString find sections and keys by a linear
 * scan that ignores the case of a-z, and work only on that copy in memory. toBytes rebuilds the
 * text from the sections, and save hands it to SafeFile::write, so nothing reaches the disk until
 * save is called. SafeFile errors on reading and on writing are both rethrown as IniError, so
 * callers catch a single type.
 */
#include "IniFile.h"

#include "SafeFile.h"
#include "TextRules.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    // Comparing the lengths first skips building the two upper-cased copies when the names cannot
    // match.
    return a.size() == b.size() && TextRules::upperAZ(a) == TextRules::upperAZ(b);
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = SafeFile::read(path, kMaxBytes);
    } catch (const SafeFile::Error& e) {
        throw IniError(e.what());
    }
    // When read returns no value, the object starts with no sections, and toBytes then yields an
    // empty text.
    if (bytes)
        parse(*bytes);
}

void IniFile::parse(const QByteArray& raw)
{
    QByteArray bytes = raw;
    // Without this the three bytes would decode to three Latin-1 characters ahead of the first
    // line, and a first line "[name]" would no longer start with "[".
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromLatin1(bytes);
    // CR LF is replaced before a lone CR, so "a\r\nb" gives one break, "a\nb", and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    Section* current = nullptr;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = TextRules::trim(rawLine);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = TextRules::trim(line.mid(1, line.size() - 2));
            // A repeated header reuses the section already stored, so its keys go on in that
            // section.
            qsizetype i = sectionIndex(name);
            if (i < 0) {
                m_sections.append({name, {}});
                i = m_sections.size() - 1;
            }
            // The pointer into m_sections stays valid because the list grows only in this branch,
            // and current is set again right after each append.
            current = &m_sections[i];
            continue;
        }
        if (!current)
            continue; // before the first section
        // The split is at the first "=": "a=b=c" gives key "a" and value "b=c", and "=x" gives an
        // empty key.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->lines.append({false, {}, line});
        else
            current->lines.append({true, TextRules::trim(line.left(eq)), TextRules::trim(line.mid(eq + 1))});
    }
}

qsizetype IniFile::sectionIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        if (sameName(m_sections.at(i).name, name))
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype i = sectionIndex(section);
    if (i >= 0)
        for (const Line& l : m_sections.at(i).lines)
            if (l.isKey && sameName(l.key, key))
                return l.value;
    return defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    qsizetype i = sectionIndex(section);
    if (i < 0) {
        m_sections.append({section, {}});
        i = m_sections.size() - 1;
    }
    Section& s = m_sections[i];
    for (Line& l : s.lines) {
        // Only the first line with the key is changed, the same one readString returns.
        if (l.isKey && sameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    s.lines.append({true, key, value});
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Line& l : s.lines)
            text += (l.isKey ? l.key + QLatin1Char('=') + l.value : l.value) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text.toLatin1();
}

void IniFile::save() const
{
    try {
        SafeFile::write(m_path, toBytes());
    } catch (const SafeFile::Error& e) {
        throw IniError(e.what());
    }
}
