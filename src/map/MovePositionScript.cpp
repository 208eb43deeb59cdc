/*
 * Builds the marker call text, appending each coordinate with fixed six-decimal formatting between
 * literal punctuation.
 */
#include "map/MovePositionScript.h"

#include "library/TextFormat.h"

std::string MovePositionScript(double latitude, double longitude)
{
    std::string call = "movpos(";
    AppendFixed(call, latitude, 6);
    call += ", ";
    AppendFixed(call, longitude, 6);
    call += ')';
    return call;
}
