/*
 * Turns an exception's runtime type into readable text: a demangled name under GCC-style
 * compilers, otherwise the raw type name with any leading "class " removed.
 */
#include "core/ExceptionName.h"

#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

QString ExceptionClassName(const std::exception& e) {
    const char* raw = typeid(e).name();
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) return QString::fromLatin1(demangled.get());
#endif
    QString name = QString::fromLatin1(raw);
    // For example, "class EAbort" becomes "EAbort"; 6 is the length of that prefix.
    if (name.startsWith(QStringLiteral("class "))) name.remove(0, 6);
    return name;
}
