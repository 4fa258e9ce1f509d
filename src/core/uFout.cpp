/*
 * Gives log and message code the text and class name of an exception, using what an EKvlFout
 * carries itself and falling back on what() and the type name.
 */
#include "uFout.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

QString FoutTekst(const std::exception& e)
{
    if (auto k = dynamic_cast<const EKvlFout*>(&e))
        return k->Bericht();
    return QString::fromUtf8(e.what());
}

QString FoutKlasse(const std::exception& e)
{
    if (auto k = dynamic_cast<const EKvlFout*>(&e))
        return k->KlasseNaam();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> naam(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && naam ? naam.get() : typeid(e).name());
}
