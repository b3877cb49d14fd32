/*
 * Finds a template's memos, pictures and bands by name and splits a memo's text into lines; each
 * lookup returns the first match, page objects before band objects, and throws std::runtime_error
 * when none matches.
 */
#include "ReportTemplate.h"

#include <stdexcept>

namespace Report {

QStringList Memo::lines() const
{
    // Checked first because splitting an empty text would give one empty line, "" becoming [""],
    // where an empty text must have none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

template <typename T>
T& Template::find(const QString& objectName)
{
    // An object of another type with the same name is skipped, so the search goes on past it.
    auto match = [&](Object& o) -> T* {
        T* t = std::get_if<T>(&o);
        return t && t->name == objectName ? t : nullptr;
    };
    for (Object& o : pageObjects)
        if (T* t = match(o))
            return *t;
    for (Band& b : bands)
        for (Object& o : b.objects)
            if (T* t = match(o))
                return *t;
    throw std::runtime_error("report " + name.toStdString() + " has no object " + objectName.toStdString());
}

Memo& Template::memo(const QString& objectName)
{
    return find<Memo>(objectName);
}

Picture& Template::picture(const QString& objectName)
{
    return find<Picture>(objectName);
}

Band& Template::band(const QString& bandName)
{
    for (Band& b : bands)
        if (b.name == bandName)
            return b;
    throw std::runtime_error("report " + name.toStdString() + " has no band " + bandName.toStdString());
}

} // namespace Report
