#pragma once
// The 18 domain enumerations, values in declaration order (the
// ordinal is the position). On the wire a value is its name ("asGepland");
// kvl::EnumNaam / kvl::EnumUitNaam convert both ways and kvl::EnumTekst
// gives the shown word without the two-letter prefix ("Gepland").

#include "uJsonVelden.h"

KVL_ENUM(TAfspraakStatus, asGepland, asBevestigd, asVoltooid, asNoShow, asGeannuleerd)
KVL_ENUM(TFactuurStatus, fsOpen, fsBetaald, fsVervallen, fsCredit)
KVL_ENUM(TBetaalwijze, bwContant, bwPin, bwOverschrijving, bwTikkie, bwCadeaubon, bwAanbetaling, bwOnline, bwStrippenkaart)
KVL_ENUM(TMutatieSoort, msInkoop, msVerkoop, msCorrectie, msEigenGebruik, msOverboeking)
KVL_ENUM(TAftrekType, atBelast100, atVrijgesteld100, atGemengd)
KVL_ENUM(TGeslacht, geOnbekend, geMan, geVrouw)
KVL_ENUM(TInkoopStatus, ikConcept, ikGeboekt, ikBetaald)
KVL_ENUM(TInkoopBron, ibHandmatig, ibPdf, ibFoto, ibBon, ibEmail, ibVasteLast)
KVL_ENUM(TDocumentSoort, dkPdf, dkFoto, dkBon, dkEmail, dkContract, dkOverig, dkPakbon)
KVL_ENUM(TInkoopBetaalwijze, biOnbekend, biOverschrijving, biIncasso, biPin, biContant, biCreditcard)
KVL_ENUM(TFrequentie, fqWeek, fqMaand, fqTweeMaanden, fqKwartaal, fqHalfjaar, fqJaar)
KVL_ENUM(TLogoPositie, lpLinks, lpRechts, lpMidden)
KVL_ENUM(TPdfLettertype, plHelvetica, plTimes, plCourier)
KVL_ENUM(TVoetZijde, vzLinks, vzRechts)
KVL_ENUM(TLocatieSoort, loSalon, loAmbulant)
KVL_ENUM(TRekeningSoort, rsActiva, rsPassiva, rsOmzet, rsKosten)
KVL_ENUM(TBtwToewijzing, btBelast, btVrijgesteld, btAlgemeen, btGeen)
KVL_ENUM(TJournaalBron, jbMemoriaal, jbVerkoopfactuur, jbBetaling, jbInkoopfactuur, jbInkoopbetaling, jbInkoopboeking, jbProRata, jbBeginbalans, jbBankmutatie)
