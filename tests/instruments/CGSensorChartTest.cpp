#include "instruments/CGSensorChart.h"
#include "settings/CIniSettings.h"
#include "settings/CLanguageTable.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// 626 x 148 gives a plot 600 wide from x 24 and 120 high from y 20, so the
// zero line is at y 80 and one G is 20 pixels.
constexpr int kWidth = 626;
constexpr int kHeight = 148;
constexpr int kPlotLeft = 24;

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kGreen = qRgb(60, 255, 60);
const QRgb kRed = qRgb(255, 60, 60);
const QRgb kNoteText = qRgb(200, 200, 200);

// Ten minutes at 10 samples a second, X at +1 G, Y at -0.5 G, Z at +0.5 G,
// loaded the way the recording library does it.
void LoadTenMinutes(CGSensorChart& chart)
{
    // The present cameras store 1/90 g: 90, -45 and 45.
    std::vector<Acceleration> samples;
    for (int i = 0; i < 6000; ++i)
        samples.push_back({i * 100, 90 / 90.0, -45 / 90.0, 45 / 90.0});
    chart.ClearSamples();
    chart.AppendSamples(samples);
    chart.RecalcWindow();
    chart.SetSampleRate(0.01);
    chart.RecalcWindow();
    chart.SetTimeScale(0.01);
    chart.RecalcWindow();
    chart.SetWindowMode(2);
}

int CountInPlot(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 20; y <= 140; ++y)
        for (int x = kPlotLeft; x <= kPlotLeft + 600; ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

QRgb FrameTopLeft(const QImage& image, const CGSensorChart& chart, CGSensorChart::Axis axis)
{
    // The frame lies one pixel outside the legend text on the top and left.
    const QRect text = chart.LegendRect(axis);
    return image.pixel(text.left() - 1, text.top() - 1);
}

} // namespace

class CGSensorChartTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        chart = std::make_unique<CGSensorChart>();
        chart->resize(kWidth, kHeight);
        chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    }
    void cleanup() { chart.reset(); }

    void BeforeLoadingShowsEmptyChartOverTwentySeconds()
    {
        const QImage image = chart->Render();
        QCOMPARE(image.pixel(kPlotLeft, 100), kBlue); // cursor on the left axis
        QCOMPARE(image.pixel(kPlotLeft + 303, 80), qRgb(255, 255, 255));
        // 100 ticks over 600 pixels: tick 10 is long, tick 1 short.
        QCOMPARE(image.pixel(kPlotLeft + 60, 136), qRgb(102, 102, 102));
        QCOMPARE(image.pixel(kPlotLeft + 6, 139), qRgb(102, 102, 102));
        QCOMPARE(image.pixel(kPlotLeft + 6, 136), qRgb(0, 0, 0));
        for (auto axis : {CGSensorChart::kX, CGSensorChart::kY, CGSensorChart::kZ})
            QCOMPARE(FrameTopLeft(image, *chart, axis), qRgb(100, 100, 100));
        QCOMPARE(CountInPlot(image, kYellow) + CountInPlot(image, kGreen) + CountInPlot(image, kRed), 0);
    }

    void PlayingDrawsCurvesAndCentredCursor()
    {
        LoadTenMinutes(*chart);
        chart->SetStopped(false);
        chart->SetPosition(100000);
        const QImage image = chart->Render();
        // The window scrolled so the cursor stands in the middle of the plot.
        QCOMPARE(image.pixel(kPlotLeft + 300, 100), kBlue);
        QCOMPARE(image.pixel(kPlotLeft + 299, 100), kBlue);
        QVERIFY(image.pixel(kPlotLeft + 302, 100) != kBlue);
        QCOMPARE(image.pixel(kPlotLeft + 100, 60), kYellow);
        QCOMPARE(image.pixel(kPlotLeft + 100, 90), kGreen);
        QCOMPARE(image.pixel(kPlotLeft + 100, 70), kRed);
        for (auto axis : {CGSensorChart::kX, CGSensorChart::kY, CGSensorChart::kZ})
            QCOMPARE(FrameTopLeft(image, *chart, axis), qRgb(130, 130, 130));
    }

    void CurvesEndWhereSamplesEnd()
    {
        LoadTenMinutes(*chart);
        chart->SetPosition(700000); // beyond the end: cursor at the end
        const QImage image = chart->Render();
        QCOMPARE(image.pixel(kPlotLeft + 600, 100), kBlue);
        QCOMPARE(image.pixel(kPlotLeft + 598, 60), kYellow);
    }

    void StopHidesCurvesAndFlattensLegend()
    {
        LoadTenMinutes(*chart);
        chart->SetPosition(100000);
        chart->SetPosition(0);
        chart->SetStopped(true);
        const QImage image = chart->Render();
        QCOMPARE(CountInPlot(image, kYellow) + CountInPlot(image, kGreen) + CountInPlot(image, kRed), 0);
        QCOMPARE(image.pixel(kPlotLeft, 100), kBlue);
        for (auto axis : {CGSensorChart::kX, CGSensorChart::kY, CGSensorChart::kZ})
            QCOMPARE(FrameTopLeft(image, *chart, axis), qRgb(100, 100, 100));
    }

    void RecordingWithoutSamplesShowsGreyZeroLegend()
    {
        LoadTenMinutes(*chart);
        chart->SetPosition(1000);
        chart->Render();
        chart->ClearSamples(); // the next recording has no G-sensor data
        const QImage image = chart->Render();
        QCOMPARE(CountInPlot(image, kYellow) + CountInPlot(image, kGreen) + CountInPlot(image, kRed), 0);
        for (auto axis : {CGSensorChart::kX, CGSensorChart::kY, CGSensorChart::kZ})
            QCOMPARE(FrameTopLeft(image, *chart, axis), qRgb(100, 100, 100));
        // The scaled one-minute window of the previous recording is kept.
        QCOMPARE(chart->Window().mode, 2);
    }

    void RecordingWithoutSensorDataSaysSo()
    {
        CIniSettings::Instance().SetLanguage(CLanguageTable::kEnglishRow);
        QCOMPARE(CountInPlot(chart->Render(), kNoteText), 0);
        chart->ShowNoSensorData();
        const QImage image = chart->Render();
        QVERIFY(CountInPlot(image, kNoteText) > 0);
        // One line of text across the middle of the plot.
        int top = kHeight;
        int bottom = 0;
        for (int y = 20; y <= 140; ++y)
            for (int x = kPlotLeft; x <= kPlotLeft + 600; ++x)
                if (image.pixel(x, y) == kNoteText) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY(top < 80 && bottom > 80);
        QVERIFY(bottom - top < 20);
        // The next recording has samples: the note goes with the old ones.
        LoadTenMinutes(*chart);
        QCOMPARE(CountInPlot(chart->Render(), kNoteText), 0);
    }

    void LegendClickTogglesOnlyThatCurve()
    {
        LoadTenMinutes(*chart);
        chart->SetPosition(1000);
        chart->Render();
        const QPoint onY = chart->LegendRect(CGSensorChart::kY).center();

        QTest::mouseClick(chart.get(), Qt::LeftButton, {}, onY);
        QImage image = chart->Render();
        QCOMPARE(CountInPlot(image, kGreen), 0);
        QVERIFY(CountInPlot(image, kYellow) > 0);
        QVERIFY(CountInPlot(image, kRed) > 0);
        QCOMPARE(FrameTopLeft(image, *chart, CGSensorChart::kY), qRgb(100, 100, 100));

        QTest::mouseClick(chart.get(), Qt::LeftButton, {}, chart->LegendRect(CGSensorChart::kY).center());
        image = chart->Render();
        QVERIFY(CountInPlot(image, kGreen) > 0);

        // Outside every box nothing changes.
        QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(300, 100));
        QVERIFY(chart->IsCurveShown(CGSensorChart::kX) && chart->IsCurveShown(CGSensorChart::kY)
                && chart->IsCurveShown(CGSensorChart::kZ));
    }

    void DoubleClickOnLegendLeavesCurveAsItWas()
    {
        LoadTenMinutes(*chart);
        chart->Render();
        QTest::mouseDClick(chart.get(), Qt::LeftButton, {}, chart->LegendRect(CGSensorChart::kX).center());
        QVERIFY(chart->IsCurveShown(CGSensorChart::kX));
    }

    void ResizeChangesScaledWindow()
    {
        LoadTenMinutes(*chart);
        chart->resize(426, kHeight);
        QCOMPARE(chart->Window().windowMs, 40000.0);
    }

private:
    std::unique_ptr<CGSensorChart> chart;
};

QTEST_MAIN(CGSensorChartTest)
#include "CGSensorChartTest.moc"
