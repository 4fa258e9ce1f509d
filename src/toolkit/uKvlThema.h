#pragma once
// The one look of the client: colours (ARGB) and sizes (pixels) that every
// screen draws with. Filled once, handed out by value.

#include <QColor>
#include <cstdint>

using TAlphaColor = quint32;

struct TKvlThema {
    TAlphaColor Primair = 0;
    TAlphaColor PrimairLicht = 0;
    TAlphaColor Accent = 0;
    TAlphaColor Tekst = 0;
    TAlphaColor TekstZacht = 0;
    TAlphaColor Lijn = 0;
    TAlphaColor Achtergrond = 0;
    TAlphaColor Vlak = 0;
    TAlphaColor Goed = 0;
    TAlphaColor Waarschuwing = 0;
    TAlphaColor Fout = 0;
    TAlphaColor Paars = 0;
    float RijHoogte = 0;
    float RijHoogteSub = 0;
    float KnopHoogte = 0;
    float Marge = 0;
    float Hoek = 0;
    float TitelGrootte = 0;
    float KopGrootte = 0;
    float TekstGrootte = 0;
    float KleinGrootte = 0;
    float BreedVanaf = 0;
    quint8 Dichtheid = 0;
};

// A copy of the theme record; the first call fills it.
TKvlThema Thema();
// The record as a given density fills it (0 and 1 are the phone styles).
TKvlThema ThemaVoorDichtheid(quint8 dichtheid);

bool ThemaIsIos(const TKvlThema& t);
bool ThemaIsAndroid(const TKvlThema& t);
bool ThemaIsDesktop(const TKvlThema& t);
bool ThemaIsDesktop();

// The colour with its alpha byte replaced.
TAlphaColor KleurMetAlpha(TAlphaColor kleur, quint8 alpha);

inline QColor KvlKleur(TAlphaColor argb) { return QColor::fromRgba(argb); }
