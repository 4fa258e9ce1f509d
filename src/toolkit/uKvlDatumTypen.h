#pragma once
// A date edit that takes a whole date typed as users type it, and tells of
// a new date once it is whole; a time edit that takes a typed time.

#include <QDateEdit>
#include <QTimeEdit>
#include <functional>

// After Ctrl+A (all selected) the digits fill day, month and year in turn;
// a separator typed right after a section that filled itself is skipped, so
// "01-03-2024" and "01032024" both give 1 March 2024. OpKlaar (when given)
// hears of a changed date once: when the last section is typed whole, at
// Enter or when the field is left, and at once for arrows, the calendar and
// dates set by the program; never for each section on the way. The field
// and its calendar are Dutch whatever the machine's language. A digit typed
// where a click put the cursor in a section starts that section anew.
void KvlDatumTypen(QDateEdit* veld, std::function<void()> opKlaar = {});

// Digits fill the hour and then the minutes, wherever a click put the
// cursor and after Ctrl+A: "10:30", "10.30" and "1030" all give 10:30, and
// "11" typed in the hour of 09:00 gives 11:00.
void KvlTijdTypen(QTimeEdit* veld);
