/*
 * Checks that MovePositionScript turns a latitude and longitude into the text of a movpos call
 * with six decimals each; every data row gives both numbers and the exact script expected, and the
 * test compares the returned string with it.
 */
#include "map/MovePositionScript.h"

#include <QTest>

class MovePositionScriptTest : public QObject {
    Q_OBJECT

private slots:
    void MovePositionScript_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("call");

        // 48.64 / 60 is 0.810666…, so 139 degrees 48.64 minutes must round to 139.810667 at the
        // sixth decimal.
        QTest::newRow("six decimals") << 35.71 << 139.0 + 48.64 / 60 << "movpos(35.710000, 139.810667)";
        QTest::newRow("sign kept") << -35.71 << -139.810667 << "movpos(-35.710000, -139.810667)";
        QTest::newRow("whole degrees") << 35.0 << 0.0 << "movpos(35.000000, 0.000000)";
        // -0.5 has no whole degrees, yet its minus sign must still come out, as -0.500000.
        QTest::newRow("below one degree keeps its sign") << 0.993167 << -0.5 << "movpos(0.993167, -0.500000)";
    }

    void MovePositionScript()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, call);
        QCOMPARE(QString::fromStdString(::MovePositionScript(latitude, longitude)), call);
    }
};

QTEST_GUILESS_MAIN(MovePositionScriptTest)
#include "MovePositionScriptTest.moc"
