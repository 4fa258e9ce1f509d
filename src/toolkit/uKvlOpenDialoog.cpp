#include "uKvlOpenDialoog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace {
int Open = 0;
unsigned Ronde = 0;
bool Sluiten = false;

std::vector<std::function<void()>>& Wachtend()
{
    static std::vector<std::function<void()>> werk;
    return werk;
}

void VoerUit()
{
    // A box opened since the last one closed: its end comes back here.
    if (Open > 0)
        return;
    std::vector<std::function<void()>> werk;
    werk.swap(Wachtend());
    for (auto& w : werk)
        w();
    Sluiten = false;
}
}

TKvlOpenDialoog::TKvlOpenDialoog() : FRonde(Ronde)
{
    ++Open;
}

TKvlOpenDialoog::~TKvlOpenDialoog()
{
    // Not here but from the event loop: the box's caller still runs on.
    if (--Open == 0 && (Sluiten || !Wachtend().empty()))
        QTimer::singleShot(0, QCoreApplication::instance(), VoerUit);
}

bool TKvlOpenDialoog::Gesloten() const
{
    return FRonde != Ronde;
}

int KvlOpenDialogen()
{
    return Open;
}

void KvlNaDialogen(std::function<void()> werk)
{
    if (Open == 0) {
        werk();
        return;
    }
    Wachtend().push_back(std::move(werk));
}

void KvlSluitDialogen()
{
    if (Open == 0)
        return;
    ++Ronde;
    Sluiten = true;
    std::vector<QPointer<QDialog>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            open.emplace_back(d);
    // Each ends its own loop; the loops unwind as control returns to them.
    for (const QPointer<QDialog>& d : open)
        if (d)
            d->reject();
}

bool KvlDialogenSluiten()
{
    return Sluiten;
}
