// The photo page: the list, a display copy that cannot be read, and the
// upload with the description taken at the click.

#include "KlantenOmgeving.h"
#include "../support/Wachten.h"
#include "uFmxDossierFotos.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>

namespace {

// Tests the photo page of the client card against a fake server whose answers are set per test.
// One test chooses a photo whose bytes are no picture and then one that can be read; the other
// uploads a file and reads back the posted body. Png() supplies the picture bytes for both, so
// what is shown or sent can be compared with a known source. Answers are put on the server before
// the step that asks for them.
class Fotos : public KaartTest {
protected:
    static QByteArray Png()
    {
        // Width and height differ on purpose for the check on QSize(40, 20): a swapped pair would
        // show.
        QImage beeld(40, 20, QImage::Format_RGB32);
        beeld.fill(Qt::red);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        beeld.save(&buf, "PNG");
        return b;
    }
};

TEST_F(Fotos, AnUnreadableCopyFailsAndTheRowStaysChosen)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/Fotos"),
           R"j([{"Id":91,"Datum":"2026-03-01T14:05:00","Omschrijving":"Hiel links"},
                {"Id":92,"Datum":"2026-03-02T08:00:00","Omschrijving":""}])j");
    Maak();
    Open();
    TFmxDossierFotos* f = kaart->FFotos;
    ASSERT_EQ(f->Aantal(), 2);
    // The answer is a JSON string with valid base64, so decoding succeeds and it is the picture
    // reader that fails on the bytes.
    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/FotoWeergave"), "\"" + QByteArray("geen beeld").toBase64() + "\"");
    f->KiesFoto(1);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("klantdossier/FotoWeergave")).back().QueryWaarde(QStringLiteral("MaxPixels")),
              QStringLiteral("1600"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Foto kon niet worden geladen: ")));
    // The failed load leaves row 1 chosen and the picture empty; the choice does not fall back to
    // -1 or to the earlier row.
    EXPECT_EQ(f->Gekozen(), 1);
    EXPECT_TRUE(f->FBeeld->Beeld().isNull());
    Verwerk();
    const auto rijen = f->FLijst->Inhoud()->findChildren<TKvlRij*>();
    ASSERT_EQ(rijen.size(), 2);
    EXPECT_EQ(rijen[0]->FTitel->text(), QStringLiteral("01-03-2026 14:05"));
    EXPECT_TRUE(rijen[1]->Gekozen());

    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/FotoWeergave"), "\"" + Png().toBase64() + "\"");
    f->KiesFoto(0);
    EXPECT_EQ(f->FBeeld->Beeld().size(), QSize(40, 20));
}

TEST_F(Fotos, TheUploadPostsTheBytesAndTheDescriptionOfTheClick)
{
    Maak();
    Open();
    server.ZetEntiteiten(QStringLiteral("DossierFoto"), {});
    TFmxDossierFotos* f = kaart->FFotos;
    Verwerk();
    EXPECT_EQ(Titels(f->FLijst), QStringList{QStringLiteral("Nog geen foto's van deze klant.")});
    const QString pad = thuis.path() + QStringLiteral("/voet.png");
    {
        QFile uit(pad);
        ASSERT_TRUE(uit.open(QIODevice::WriteOnly));
        uit.write(Png());
    }
    // The hook supplies the path in place of a file dialog. It refers to the local pad, so the
    // previous hook is put back at the end of the test.
    const KvlBestandHaak vorige = KvlZetBestandHaak([&](const KvlBestandVraag&) { return pad; });
    f->edOmschrijving->setText(QStringLiteral("  Voor de behandeling "));
    QTest::mouseClick(f->FKnopToevoegen, Qt::LeftButton);
    // The upload is asynchronous: the body can be read only after the server has recorded the
    // POST.
    ASSERT_TRUE(KvlWachtTot([&] { return Aantal(QStringLiteral("POST"), QStringLiteral("DossierFoto")) == 1; }));
    QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("DossierFoto"));
    EXPECT_EQ(body.value(u"Omschrijving").toString(), QStringLiteral("Voor de behandeling"));
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(5)"));
    EXPECT_EQ(QByteArray::fromBase64(body.value(u"Foto").toString().toLatin1()), Png());
    // The description field is emptied after the upload, so the test waits for that; on a failure
    // the messages shown are printed.
    EXPECT_TRUE(KvlWachtTot([&] { return f->edOmschrijving->text().isEmpty(); })) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(f->Gekozen(), -1);

    f->edOmschrijving->setText(QStringLiteral("   "));
    QTest::mouseClick(f->FKnopToevoegen, Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTot([&] { return Aantal(QStringLiteral("POST"), QStringLiteral("DossierFoto")) == 2; }));
    body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("DossierFoto"));
    // A description of blanks counts as none. Leaving the field out and sending null are both
    // accepted, but an empty string is not.
    EXPECT_TRUE(!body.contains(u"Omschrijving") || body.value(u"Omschrijving").isNull());
    KvlZetBestandHaak(vorige);
}

} // namespace
