/*
 * Formats the instruments' texts from stored values and picks the compass image for a heading.
 */
#include "instruments/InstrumentText.h"

#include <cstdio>

std::string SpeedUnitText(bool metric) { return metric ? "Km/h" : "MPH"; }

double SpeedInUnit(double kmh, bool metric) { return metric ? kmh : kmh * 10 / 16; }

std::string SpeedText(unsigned kmh, bool metric)
{
    // The cast truncates: 100 km/h in MPH is 62.5 and is shown as " 62".
    const auto shown = static_cast<unsigned long long>(SpeedInUnit(kmh, metric));
    char text[32];
    std::snprintf(text, sizeof text, "%3llu", shown);
    return text;
}

int CompassImageIndex(int headingDegrees, int imageCount)
{
    if (imageCount <= 0)
        return 0;
    // Reduced first so that no heading can overflow the subtraction.
    const int a = (360 - headingDegrees % 360) % 360;
    // Heading 23 gives a = 337 and step 7 with remainder 22, which is not rounded up, so 8 images
    // give image 8; heading 0 gives image 1, and heading -90 reduces to a = 90, image 3.
    int step = a / 45;
    if (a - 45 * step > 22)
        ++step;
    return step % imageCount + 1;
}

std::string CurveLegendText(char axis, double g)
{
    char text[64];
    std::snprintf(text, sizeof text, "%c: %0.4f G    ", axis, g);
    return text;
}
