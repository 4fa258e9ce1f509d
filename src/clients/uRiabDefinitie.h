#pragma once
// The built-in risk inventory (RIAB): tabs, questions and warning rules,
// the answers of one form with their JSON form, the condition language and
// the evaluation. Pure code without widgets; the definition is built once
// when the program starts and is read-only afterwards.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

enum TRiabVraagType { rvTekst, rvMemo, rvKeuze, rvMeerkeuze, rvDatum };

enum TRiabErnst { reInfo, reLetOp, reRood };

struct TRiabVraag {
    QString Code;  // lower case, unique in the definition
    QString Tekst;
    QString Uitleg;
    TRiabVraagType VraagType = rvTekst;
    QStringList Opties;
    bool PerVoet = false;
    bool NietGedaan = false;
    bool Verplicht = false;
    QString ToonAls;
    QStringList SnelTeksten;
    bool NietKopieren = false;
    bool Vervallen = false;
};

struct TRiabTabblad {
    QString Code;
    QString Titel;
    QString Intro;
    QString ToonAls;
    bool Inventarisatie = false;
    std::vector<std::unique_ptr<TRiabVraag>> Vragen;
};

struct TRiabRegel {
    QString TabCode;
    QString VraagCode;
    QString Conditie;
    TRiabErnst Ernst = reInfo;
    QString Tekst;
    bool Risicovoet = false;
    bool Doorverwijzen = false;
};

struct TRiabMelding {
    QString TabCode;
    QString TabTitel;
    QString VraagTekst;
    QString Antwoord;
    QString Tekst;
    TRiabErnst Ernst = reInfo;
};

struct TRiabUitkomst {
    bool Risicovoet = false;
    bool Doorverwijzen = false;
    int SimsVoorstel = -1; // -1: no proposal; 4 stands for an active ulcer
    QString SimsUitleg;
    std::vector<TRiabMelding> Meldingen;
};

// The answers of one form. Keys are lower-cased in ASCII only; values are
// kept trimmed and never empty.
class TRiabAntwoorden {
public:
    void Clear() { FWaarden.clear(); }
    void Zet(QStringView sleutel, QStringView waarde);
    QString Waarde(QStringView sleutel) const;
    QStringList Sleutels() const;
    void Assign(const TRiabAntwoorden& bron) { FWaarden = bron.FWaarden; }

    // Never raises: text that is no JSON object leaves the store empty.
    void LeesJson(const QString& json);
    // Compact, keys sorted by code unit, ASCII only.
    QString AlsJson() const;

private:
    struct CodeEenheidKleiner {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::map<QString, QString, CodeEenheidKleiner> FWaarden;
};

class TRiabDefinitie {
public:
    TRiabDefinitie();
    TRiabDefinitie(const TRiabDefinitie&) = delete;
    TRiabDefinitie& operator=(const TRiabDefinitie&) = delete;

    const std::vector<std::unique_ptr<TRiabTabblad>>& Tabbladen() const { return FTabbladen; }
    const std::vector<std::unique_ptr<TRiabRegel>>& Regels() const { return FRegels; }

    const TRiabTabblad* ZoekTab(QStringView code) const;
    const TRiabVraag* ZoekVraag(QStringView code, const TRiabTabblad** tab = nullptr) const;

    static bool Voldoet(QStringView conditie, const TRiabAntwoorden& a);
    static bool TabZichtbaar(const TRiabTabblad& t, const TRiabAntwoorden& a);
    static bool VraagZichtbaar(const TRiabTabblad& t, const TRiabVraag& vr, const TRiabAntwoorden& a);
    static QString AntwoordTekst(const TRiabVraag& vr, const TRiabAntwoorden& a);
    // An older build kept a per-foot question's ticks under its bare code,
    // shown alike for either foot: that value while neither foot has its own.
    static QString OudVoetAntwoord(const TRiabVraag& vr, const TRiabAntwoorden& a);
    // What the control under this key shows: its stored value, or for a foot
    // the older answer above.
    static QString ControlWaarde(const TRiabVraag& vr, const TRiabAntwoorden& a, const QString& sleutel);
    TRiabUitkomst Evalueer(const TRiabAntwoorden& a) const;
    QStringList Ontbrekend(const TRiabAntwoorden& a) const;
    void SchoonVoorKopie(TRiabAntwoorden& a) const;

private:
    static QStringList Waarden(const QString& sleutel, const TRiabAntwoorden& a);
    static bool VoldoetTerm(QStringView term, const TRiabAntwoorden& a);

    void BouwDefinitie();
    TRiabTabblad* VoegTabToe(QStringView code, QStringView titel, QStringView intro, QStringView toonAls);
    static TRiabVraag* VoegVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                    TRiabVraagType soort, std::initializer_list<QStringView> opties,
                                    QStringView uitleg);
    static TRiabVraag* VoegVoetVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                        std::initializer_list<QStringView> opties, QStringView uitleg);
    static TRiabVraag* VoegSchaalVraagToe(TRiabTabblad* tab, QStringView code, QStringView tekst,
                                          QStringView toonAls, QStringView uitleg);
    void VoegRegelToe(QStringView tabCode, QStringView vraagCode, QStringView conditie, TRiabErnst ernst,
                      QStringView tekst, bool risicovoet, bool doorverwijzen);

    std::vector<std::unique_ptr<TRiabTabblad>> FTabbladen;
    std::vector<std::unique_ptr<TRiabRegel>> FRegels;
};

// The one shared definition; callers never free it.
const TRiabDefinitie& RiabDefinitie();

// Marks a question as kept from an earlier version of the questionnaire.
void MaakVervallen(TRiabVraag& vraag);

QString RiabMeldingSoortTekst(TRiabErnst ernst);
// "yyyy-MM-dd"; empty for no date (invalid or not after 30-12-1899).
QString RiabDatumTekst(const QDate& datum);
// Strict "yyyy-mm-dd" (blanks around it allowed); datum becomes a null
// date when the text is no valid date.
bool RiabDatumLees(const QString& tekst, QDate& datum);
