#pragma once
// The user's text of a failure without its log line: for a call repeated on
// a timer, which logs an outage once instead of at every try.

#include <QString>
#include <exception>

QString GebruikersTekstStil(const std::exception& e);
