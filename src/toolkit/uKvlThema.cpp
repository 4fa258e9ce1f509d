#include "uKvlThema.h"

TKvlThema ThemaVoorDichtheid(quint8 dichtheid)
{
    TKvlThema t;
    t.Dichtheid = dichtheid;
    t.Primair = 0xFF067897;
    t.PrimairLicht = 0xFFE3F1F5;
    t.Accent = 0xFF5FC2B0;
    t.Tekst = 0xFF0C2B36;
    t.TekstZacht = 0xFF6B7C85;
    t.Lijn = 0xFFDDE3E6;
    t.Vlak = 0xFFFFFFFF;
    t.Goed = 0xFF2E7D32;
    t.Waarschuwing = 0xFFB26A00;
    t.Fout = 0xFFC62828;
    t.Paars = 0xFF6A3FA0;
    t.Marge = 16;
    t.BreedVanaf = 720;
    switch (dichtheid) {
    case 0:
        t.Achtergrond = 0xFFF2F2F7;
        t.RijHoogte = 44; t.RijHoogteSub = 60; t.KnopHoogte = 44; t.Hoek = 10;
        t.TitelGrootte = 28; t.KopGrootte = 13; t.TekstGrootte = 17; t.KleinGrootte = 13;
        break;
    case 1:
        t.Achtergrond = 0xFFF6FAFB;
        t.RijHoogte = 56; t.RijHoogteSub = 72; t.KnopHoogte = 44; t.Hoek = 16;
        t.TitelGrootte = 24; t.KopGrootte = 14; t.TekstGrootte = 16; t.KleinGrootte = 13;
        break;
    default:
        t.Achtergrond = 0xFFF4F6F7;
        t.RijHoogte = 36; t.RijHoogteSub = 48; t.KnopHoogte = 32; t.Hoek = 6;
        t.TitelGrootte = 20; t.KopGrootte = 12; t.TekstGrootte = 13; t.KleinGrootte = 11;
        t.Marge = 12;
        break;
    }
    return t;
}

TKvlThema Thema()
{
    // The desktop client always runs with the desktop density.
    static const TKvlThema thema = ThemaVoorDichtheid(2);
    return thema;
}

bool ThemaIsIos(const TKvlThema& t) { return t.Dichtheid == 0; }
bool ThemaIsAndroid(const TKvlThema& t) { return t.Dichtheid == 1; }
bool ThemaIsDesktop(const TKvlThema& t) { return t.Dichtheid == 2; }
bool ThemaIsDesktop() { return ThemaIsDesktop(Thema()); }

TAlphaColor KleurMetAlpha(TAlphaColor kleur, quint8 alpha)
{
    return (TAlphaColor(alpha) << 24) | (kleur & 0x00FFFFFFu);
}
