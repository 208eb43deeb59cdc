/*
 * Checks the tooltip helper that a window attaches its controls to. Each control is registered
 * with a label and an ID, and each ID may get a description string ID and an icon ID; hovering the
 * control then yields rich text built from these. The Stage fixture gives a shown window with
 * three buttons and one CWindowToolTip. HoverTip goes through the real tooltip path by sending a
 * QEvent::ToolTip help event and reading QToolTip's text. initTestCase runs first: it switches the
 * current directory to a fresh temporary folder and then chooses the English language row.
 */
#include "controls/CWindowToolTip.h"
#include "settings/CIniSettings.h"
#include "settings/CLanguageTable.h"

#include <QDir>
#include <QHelpEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// Icon ID whose image exists, so a tip using it is expected to carry exactly one <img> tag.
constexpr unsigned kCheckIcon = 161;
// Neither a string nor an image has this ID.
constexpr unsigned kMissing = 130;
// String-table ID whose English text the table-driven test expects to be "Turn On/Off G-Sensor
// curve".
constexpr unsigned kGSensorText = 193;

// The tip the user sees when resting the mouse on the control.
QString HoverTip(QWidget* tool)
{
    // Hiding first clears any text left from an earlier hover, so an empty result means this
    // control produced no tip.
    QToolTip::hideText();
    // Point (2,2) lies inside every 30x30 button, and its global position is mapped as a real
    // hover would report it.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), tool->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(tool, &help);
    return QToolTip::text();
}

// Members are built in order: window first, then the buttons as its children, then tip on the
// window. They are destroyed in reverse, so tip goes before the window it hangs on.
struct Stage {
    QWidget window;
    std::vector<QPushButton*> buttons;
    CWindowToolTip tip{&window};

    Stage()
    {
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(new QPushButton(&window));
            // The buttons sit at x 10, 50 and 90 and are 30 pixels wide, so none overlap.
            buttons.back()->setGeometry(10 + 40 * i, 10, 30, 30);
        }
        window.resize(200, 60);
        window.show();
    }

    // What the window does at start-up and after each change of language.
    void Build(const QStringList& labels)
    {
        // Both the tool list and the info table are emptied before re-adding. Calling Build twice
        // in a row is what the language test uses to look for stacked entries.
        tip.RemoveAllTools();
        tip.ClearToolInfo();
        // Button i gets ID 1000+i, and each ID then gets the check icon with description ID 0,
        // meaning no description line.
        for (int i = 0; i < labels.size(); ++i)
            tip.AddTool(buttons[static_cast<std::size_t>(i)], labels[i], 1000 + i);
        for (int i = 0; i < labels.size(); ++i)
            tip.AddToolInfo(1000 + i, 0, kCheckIcon);
    }
};

} // namespace

class CWindowToolTipTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Descriptions are looked up in the chosen language of the settings file.
        QVERIFY(m_folder.isValid());
        QDir::setCurrent(m_folder.path());
        CIniSettings::Instance().SetLanguage(CLanguageTable::kEnglishRow);
    }

    // After two rebuilds and a direct re-add of button 1, the tools must be the three buttons once
    // each. Button 1's tip must hold only the new label, one bold label and one icon.
    void LanguageChangeReplacesEveryTipWithoutDuplicates()
    {
        Stage stage;
        stage.Build({"Play", "Stop", "Faster"});
        QVERIFY(HoverTip(stage.buttons[1]).contains(QLatin1String("<b>Stop</b>")));

        stage.Build({"Wiedergabe", "Anhalten", "Schneller"});
        stage.Build({"Wiedergabe", "Anhalten", "Schneller"});
        // Registering an already known control again under the same ID is expected to replace its
        // entry, not append a second one.
        stage.tip.AddTool(stage.buttons[1], QStringLiteral("Anhalten"), 1001);
        QCOMPARE(stage.tip.Tools(), QList<QWidget*>(stage.buttons.begin(), stage.buttons.end()));
        const QString tip = HoverTip(stage.buttons[1]);
        QVERIFY2(tip.contains(QLatin1String("<b>Anhalten</b>")), qPrintable(tip));
        QVERIFY(!tip.contains(QLatin1String("Stop")));
        // A single <b> and a single <img> show that neither the old label nor repeated info rows
        // reached the text.
        QCOMPARE(tip.count(QLatin1String("<b>")), 1);
        QCOMPARE(tip.count(QLatin1String("<img")), 1);
    }

    // Columns: whether an info row is added, its description and icon IDs, and what the tip should
    // then show, namely an icon or not and the description text (empty for none).
    void TipShowsLabelIconAndDescriptionFromTheTable_data()
    {
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<unsigned>("descriptionId");
        QTest::addColumn<unsigned>("iconId");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("description");
        QTest::newRow("label and check mark, no description line") << true << 0u << kCheckIcon << true << QString();
        QTest::newRow("description from the string table")
            << true << kGSensorText << kCheckIcon << true << QStringLiteral("Turn On/Off G-Sensor curve");
        QTest::newRow("missing icon image: no icon") << true << 0u << kMissing << false << QString();
        QTest::newRow("icon 0: no icon") << true << 0u << 0u << false << QString();
        // Without AddToolInfo the tip is the bold label alone.
        QTest::newRow("no table entry: label only") << false << 0u << 0u << false << QString();
    }
    void TipShowsLabelIconAndDescriptionFromTheTable()
    {
        QFETCH(bool, withInfo);
        QFETCH(unsigned, descriptionId);
        QFETCH(unsigned, iconId);
        QFETCH(bool, icon);
        QFETCH(QString, description);
        Stage stage;
        // The label holds <, > and &, which the tip must show escaped as &lt;, &gt; and &amp;
        // inside the bold tag.
        stage.tip.AddTool(stage.buttons[0], QStringLiteral("Save <GPS> & go"), 1023);
        if (withInfo)
            stage.tip.AddToolInfo(1023, descriptionId, iconId);

        const QString tip = HoverTip(stage.buttons[0]);
        QVERIFY2(tip.contains(QLatin1String("<b>Save &lt;GPS&gt; &amp; go</b>")), qPrintable(tip));
        // The icon is expected as a 32x32 image from the resource path built from the icon ID,
        // present exactly when the row says so.
        QCOMPARE(tip.contains(QStringLiteral("<img src=\":/images/%1.png\" width=\"32\" height=\"32\">").arg(iconId)), icon);
        if (!description.isEmpty())
            QVERIFY2(tip.contains(description), qPrintable(tip));
        // A description follows the label after a single <br>; with no description there is no
        // <br> at all.
        QCOMPARE(tip.count(QLatin1String("<br>")), description.isEmpty() ? 0 : 1);
    }

    // Two info rows arrive for the same ID. The first, with icon 0, must be the one used, so the
    // tip text has no image.
    void FirstTableEntryOfAControlCounts()
    {
        Stage stage;
        stage.tip.AddTool(stage.buttons[0], QStringLiteral("GSR"), 1025);
        stage.tip.AddToolInfo(1025, 0, 0);
        stage.tip.AddToolInfo(1025, kGSensorText, kCheckIcon);
        QVERIFY(!stage.tip.TipText(stage.buttons[0]).contains(QLatin1String("<img")));
    }

    // A control removed with DelTool and one deleted outright both drop out of Tools and show no
    // tip. RemoveAllTools then silences the remaining one.
    void RemovedOrDestroyedToolsShowNoTip()
    {
        Stage stage;
        stage.Build({"Play", "Stop", "Faster"});
        stage.tip.DelTool(stage.buttons[0]);
        // The deleted button's pointer stays in stage.buttons but is not used again. The tip must
        // drop the destroyed widget by itself.
        delete stage.buttons[2];
        QCOMPARE(stage.tip.Tools(), QList<QWidget*>{stage.buttons[1]});
        QVERIFY(HoverTip(stage.buttons[0]).isEmpty());
        stage.tip.RemoveAllTools();
        QVERIFY(HoverTip(stage.buttons[1]).isEmpty());
    }

private:
    // Created along with the test object, so the folder exists before initTestCase runs.
    QTemporaryDir m_folder;
};

QTEST_MAIN(CWindowToolTipTest)
#include "CWindowToolTipTest.moc"
