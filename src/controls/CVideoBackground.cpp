/*
 * Forwards the parent to CVideoPanel, which handles all mouse input.
 */
#include "controls/CVideoBackground.h"

CVideoBackground::CVideoBackground(QWidget* parent) : CVideoPanel(parent) {}
