#pragma once
#include <QString>

#include <utility>

namespace Access {

// A password, or a text made from one, held only while it is compared or enciphered: its
// characters are overwritten when it goes, so that it lingers neither in a widget, where
// any accessibility client could read it, nor in freed memory. A text still shared with
// another owner (a password edit's own text) is left to that owner.
class Secret {
public:
    explicit Secret(QString text) : m_text(std::move(text)) {}
    Secret(Secret&& other) noexcept : m_text(std::move(other.m_text)) {}
    ~Secret();
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret& operator=(Secret&&) = delete;

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace Access
