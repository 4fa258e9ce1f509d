#pragma once
// The hook for a trackpad swipe over the planner. Only one desktop system
// delivers swipes this way; on this one the horizontal mouse wheel pages
// instead, so the hook attaches nothing.

#include <functional>

class QObject;

// delta, begin of the gesture, end of the gesture; true: handled.
using TVeegHandler = std::function<bool(float delta, bool begin, bool eind)>;

void MacVeegKoppel(QObject* vorm, QObject* planner, TVeegHandler handler);
void MacVeegOntkoppel(QObject* planner);
bool MacVeegGekoppeld();
