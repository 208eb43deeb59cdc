/*
 * Checks PartnerPath, which takes the path of a recording and returns the path of the matching
 * rear-camera recording, or an empty string when there is none. Each row writes its files into a
 * fresh temporary folder standing for the card, then calls PartnerPath on the front path joined to
 * that folder. The result is compared with the expected partner joined the same way, so separators
 * match on every platform. The rows show where a partner is looked for, which folder wins, and
 * which unusual names and paths still match or must not.
 */
#include "library/PartnerPath.h"

#include "support/TempFolder.h"

#include <QTest>

#include <filesystem>
#include <fstream>

class PartnerPathTest : public QObject {
    Q_OBJECT

private slots:
    void SecondCameraFile_data();
    void SecondCameraFile();
};

void PartnerPathTest::SecondCameraFile_data()
{
    // Paths relative to the card; every parent folder is created before the file is written.
    QTest::addColumn<QStringList>("files");  // made below the card folder
    QTest::addColumn<QString>("front");
    // An empty value means PartnerPath must return an empty string.
    QTest::addColumn<QString>("partner");    // empty: none
    QTest::newRow("same folder") << QStringList{"CAR/0001F.MOV", "CAR/0001R.MOV"} << "CAR/0001F.MOV"
                                 << "CAR/0001R.MOV";
    QTest::newRow("sibling folder ending in R")
        << QStringList{"DCIM/100F/0001F.MOV", "DCIM/100R/0001R.MOV"} << "DCIM/100F/0001F.MOV"
        << "DCIM/100R/0001R.MOV";
    QTest::newRow("same folder wins over sibling")
        << QStringList{"DCIM/100F/0001F.MOV", "DCIM/100F/0001R.MOV", "DCIM/100R/0001R.MOV"}
        << "DCIM/100F/0001F.MOV" << "DCIM/100F/0001R.MOV";
    // A rear recording passed in is returned as its own partner.
    QTest::newRow("rear recording is its own partner") << QStringList{"0002R.MOV"} << "0002R.MOV" << "0002R.MOV";
    QTest::newRow("no rear recording") << QStringList{"CAR/0001F.MOV"} << "CAR/0001F.MOV" << "";
    QTest::newRow("sibling folder named otherwise")
        << QStringList{"DCIM/100F/0001F.MOV", "DCIM/REAR/0001R.MOV"} << "DCIM/100F/0001F.MOV" << "";
    // A folder at the partner's path does not count, so nothing is found.
    QTest::newRow("a folder of that name is no file")
        << QStringList{"CAR/0001F.MOV", "CAR/0001R.MOV/inside"} << "CAR/0001F.MOV" << "";
    // Doubled separators are tolerated and kept in the result; four in a row, as in the next row,
    // give no partner.
    QTest::newRow("doubled separator before the name")
        << QStringList{"DCIM/100F/0001F.MOV", "DCIM/100R/0001R.MOV"} << "DCIM/100F//0001F.MOV"
        << "DCIM/100R//0001R.MOV";
    QTest::newRow("more than three separators in a row")
        << QStringList{"DCIM/100F/0001F.MOV", "DCIM/100R/0001R.MOV"} << "DCIM/100F////0001F.MOV" << "";
    // The last character before the dot is swapped for R even when it is not ASCII; the next row
    // does the same for the folder name.
    QTest::newRow("non-ASCII character before the dot")
        << QStringList{"CAR/行车前.MOV", "CAR/行车R.MOV"} << "CAR/行车前.MOV" << "CAR/行车R.MOV";
    QTest::newRow("non-ASCII last character of the folder")
        << QStringList{"DCIM/前摄/0001F.MOV", "DCIM/前R/0001R.MOV"} << "DCIM/前摄/0001F.MOV" << "DCIM/前R/0001R.MOV";
    // Without an extension no partner is found, even though a file ending in R exists.
    QTest::newRow("no extension") << QStringList{"CAR/0001F", "CAR/0001R"} << "CAR/0001F" << "";
}

void PartnerPathTest::SecondCameraFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, front);
    QFETCH(QString, partner);
    fixtures::TempFolder card;
    for (const QString& file : files) {
        const std::filesystem::path path = card / file.toStdString();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "video";
    }

    const std::string result = PartnerPath(card / front.toStdString());

    QCOMPARE(QString::fromStdString(result), partner.isEmpty() ? QString() : QString::fromStdString(card / partner.toStdString()));
}

QTEST_APPLESS_MAIN(PartnerPathTest)
#include "PartnerPathTest.moc"
