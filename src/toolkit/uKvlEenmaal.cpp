#include "uKvlEenmaal.h"

#include <QThread>

#include <exception>

namespace {

// A write that no read can check asks the user before it goes out again.
// Only the UI thread can ask; elsewhere the press is refused.
[[maybe_unused]] const bool kVraagGezet = [] {
    ZetOpnieuwVraag([](const QString& vraag) -> std::optional<bool> {
        const QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return std::nullopt;
        bool ja = false;
        KvlVraag(vraag, [&ja] { ja = true; });
        return ja;
    });
    return true;
}();

} // namespace

bool KvlAfgezienInBehandeling()
{
    const std::exception_ptr p = std::current_exception();
    if (!p)
        return false;
    try {
        std::rethrow_exception(p);
    } catch (const EAfgezien&) {
        return true;
    } catch (...) {
        return false;
    }
}
