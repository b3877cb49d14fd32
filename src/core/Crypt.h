#pragma once
#include <QString>
#include <QtGlobal>

#include <stdexcept>

// A stored value that is not made of hexadecimal pairs.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cipher of the access password: a text of up to 255 characters, each at most U+00FF,
// becomes twice as many upper-case hexadecimal digits and back. No state, no salt: the
// same text always gives the same digits.
//
// The three constants below are part of every installed password file: changing any of
// them makes every existing file unreadable, and the installation's file is made at build
// time with this very class so the two can never differ.
class TCrypt {
public:
    static constexpr quint16 kInitialKey = 0x6C3B;
    static constexpr quint16 kKeyMultiplier = 0x9E35;
    static constexpr quint16 kKeyAddend = 0x3A7D;

    // The longest text the cipher holds: its position counter has eight bits.
    static constexpr int kMaxLength = 255;

    // Enciphers the low eight bits of every character. Never fails.
    static QString Encripta(const QString& text);

    // Deciphers pairs of hexadecimal digits (either case); a last odd character is
    // never read. Throws ConversionError when a pair is not hexadecimal.
    static QString Desencripta(const QString& digits);

    // Whether Desencripta(Encripta(text)) gives the text back: at most kMaxLength
    // characters, none above U+00FF.
    static bool canHold(const QString& text);
};
