#include "Secret.h"

namespace Access {

Secret::~Secret()
{
    if (m_text.isEmpty() || !m_text.isDetached())
        return;
    // Written through a volatile pointer: stores to memory about to be freed may otherwise
    // be dropped by the compiler.
    volatile char16_t* c = reinterpret_cast<char16_t*>(m_text.data());
    for (qsizetype i = 0; i < m_text.size(); ++i)
        c[i] = 0;
}

} // namespace Access
