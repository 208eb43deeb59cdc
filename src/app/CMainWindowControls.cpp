/*
 * Creates the main window's child widgets, gives each its control id, loads their images,
 * registers their tool tips and places them from a computed layout. CreateControls has to run
 * before LoadSkin, BuildToolTips and ApplyLayout, because they dereference the pointers it fills
 * in. The buttons come from one table, kButtonSkins, which ForEachButtonPair walks both to create
 * each button and to skin it, pairing fields of the same name. CWindowViews then bundles
 * references to the surfaces, panels, play button, sliders and instruments.
 */
#include "app/CMainWindow.h"

#include "controls/NamedControl.h"

#include "app/ControlIds.h"
#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "controls/CSkinButton.h"
#include "controls/CWindowToolTip.h"
#include "controls/CVolumeSlider.h"
#include "controls/CImageLabel.h"
#include "controls/CPositionSlider.h"
#include "controls/CVideoSurface.h"
#include "controls/CVideoBackground.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CCompassDial.h"
#include "instruments/CSpeedLabel.h"
#include "instruments/CCopyProgressBoard.h"
#include "map/CMapWebView.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <array>

// The children of the main window and their skin.

namespace {

// The curves keep this height for the window's life; the layout only moves them.
constexpr int kGSensorHeight = 100;
constexpr int kPositionRange = 1000;
constexpr int kVolumeRange = 100;

// One button's skin: its control id, its normal image, an optional second image and whether the
// button toggles. standardImage and alternateImage differ in type, but LoadSkin casts both to
// unsigned.
struct ButtonSkin {
    int id;
    ImageId standardImage;
    int alternateImage;  // 0: none
    bool toggle;
};

// Only play, loop and mute have a second image and toggle; every other entry has 0 and false.
const WindowButtons<ButtonSkin> kButtonSkins = {
    .play = {IDC_PLAY, IDB_PLAY, IDB_PAUSE, true},
    .stop = {IDC_STOP, IDB_STOP, 0, false},
    .fast = {IDC_FAST, IDB_FAST, 0, false},
    .slow = {IDC_SLOW, IDB_SLOW, 0, false},
    .conf = {IDC_CONF, IDB_SETTINGS, 0, false},
    .del = {IDC_DEL, IDB_DELETE, 0, false},
    .save = {IDC_SAVE, IDB_SAVE, 0, false},
    .snap = {IDC_SNAP, IDB_SNAPSHOT, 0, false},
    .open = {IDC_OPEN, IDB_OPEN, 0, false},
    .loop = {IDC_LOOP, IDB_LOOP, IDB_LOOP_OFF, true},
    .kml = {IDC_KML, IDB_KML, 0, false},
    .map = {IDC_MAP, IDB_MAP, 0, false},
    .gsr = {IDC_GSR, IDB_CURVES, 0, false},
    .lock = {IDC_LOCK, IDB_UNLOCK, 0, false},
    .close = {IDC_CLOSE, IDB_CLOSE, 0, false},
    .maximise = {IDC_MAXIMISE, IDB_MAXIMISE, 0, false},
    .minimise = {IDC_MINIMISE, IDB_MINIMISE, 0, false},
    .about = {IDC_ABOUT, IDB_HELP, 0, false},
    .sizeS = {IDC_SIZE_S, IDB_SMALL, 0, false},
    .sizeM = {IDC_SIZE_M, IDB_MEDIUM, 0, false},
    .sizeL = {IDC_SIZE_L, IDB_LARGE, 0, false},
    .mute = {IDC_MUTE, IDB_SPEAKER, IDB_MUTED, true},
};

// One tool-tip registration: the widget, the control id it is keyed by, and the string id of its
// text.
struct ToolTip {
    QWidget* tool;
    int id;
    StringId text;
};

// The compass images use consecutive ids; image 3, for example, is IDB_COMPASS_N + 3.
constexpr int kCompassImages = 8;

// The instruments sit in the title row, right of the title; they keep
// these places at every size.
const QRect kGpsPlace(200, 8, 32, 32);
const QRect kCompassPlace(240, 8, 32, 32);
const QRect kSpeedPlace(280, 4, 80, 40);

// Builds the widget from the forwarded arguments and returns what Named gives back after tagging
// it with id.
template <typename Widget, typename... Arguments>
Widget* Make(int id, Arguments&&... arguments)
{
    return Named(new Widget(std::forward<Arguments>(arguments)...), id);
}

} // namespace

void CMainWindow::CreateControls()
{
    // Created bottom to top: each video surface over its panel, the
    // progress board over the first surface, the map over its placeholder.
    m_videoPanel1 = Make<CVideoBackground>(IDC_VIDEO_BG1, this);
    m_videoPanel2 = Make<CVideoBackground>(IDC_VIDEO_BG2, this);
    m_video1 = Make<CVideoSurface>(IDC_VIDEO1, this);
    m_video2 = Make<CVideoSurface>(IDC_VIDEO2, this);
    m_progress = Make<CCopyProgressBoard>(IDC_PROGRESS, this);
    m_progress->hide();

    m_gsensor = Make<CGSensorChart>(IDC_GSENSOR, this);
    // Only the height is fixed here. LayoutChildren later reads this height into
    // m_layout.gsensorHeight.
    m_gsensor->resize(m_gsensor->width(), kGSensorHeight);
    // The map view takes this placeholder's place when it is made.
    Make<QWidget>(IDC_MAP_PLACEHOLDER, this);

    m_positionSlider = Make<CPositionSlider>(IDC_POSITION, this);
    m_positionSlider->setRange(0, kPositionRange);
    m_volumeSlider = Make<CVolumeSlider>(IDC_VOLUME, this);
    m_volumeSlider->setRange(0, kVolumeRange);
    // Both sliders start at 0; volume is then moved to its top, 100.
    m_volumeSlider->setValue(kVolumeRange);

    m_gps = Make<CImageLabel>(IDC_GPS, this);
    m_compass = Make<CCompassDial>(IDC_COMPASS, this);
    m_speed = Make<CSpeedLabel>(IDC_SPEED, this);

    m_groupList = Make<CGroupListWidget>(IDC_GROUP_LIST, this, m_settings);
    m_fileList = Make<CFileListWidget>(IDC_FILE_LIST, this, m_settings);

    // The lambda takes the pointer by reference, so each new button is written into its field of
    // m_buttons.
    ForEachButtonPair(m_buttons, kButtonSkins,
                      [this](CSkinButton*& button, const ButtonSkin& skin) { button = Make<CSkinButton>(skin.id, this); });

    m_toolTips = new CWindowToolTip(this);
    // CWindowViews holds references to the widgets, so it is built only after all of them exist.
    m_views = std::unique_ptr<CWindowViews>(new CWindowViews{
        {*m_video1, *m_videoPanel1}, {*m_video2, *m_videoPanel2}, CAltImageButtonView(*m_buttons.play),
        CSliderView(*m_positionSlider), CSliderView(*m_volumeSlider), CGpsIndicatorView(*m_gps),
        CGSensorCursorView(*m_gsensor), CInstrumentPanelView(*m_compass, *m_speed, *m_progress)});
}

void CMainWindow::LoadSkin()
{
    // Every button gets its standard image; only those with a nonzero alternateImage get a second
    // one.
    ForEachButtonPair(m_buttons, kButtonSkins, [](CSkinButton* button, const ButtonSkin& skin) {
        button->LoadStdImage(static_cast<unsigned>(skin.standardImage));
        if (skin.alternateImage)
            button->LoadAltImage(static_cast<unsigned>(skin.alternateImage));
        button->SetToggle(skin.toggle);
    });
    // "?" comes with the first showing of the control set, not at start.
    m_buttons.about->hide();

    m_gps->SetPng(IDB_GPS);
    m_gps->SetColoured(false);
    m_gps->setGeometry(kGpsPlace);

    m_compass->setGeometry(kCompassPlace);
    for (int image = 0; image < kCompassImages; ++image)
        m_compass->AddImage(IDB_COMPASS_N + image);
    m_compass->SetImageIndex(0);
    m_speed->setGeometry(kSpeedPlace);
    m_speed->SetSpeed(true, 0);

    m_videoPanel1->show();
    m_videoPanel2->show();
}

void CMainWindow::BuildToolTips()
{
    const WindowButtons<CSkinButton*>& b = m_buttons;
    // In the order the tips are registered.
    const std::array<ToolTip, 24> tips = {{
        {b.about, IDC_ABOUT, IDS_TIP_ABOUT},
        {b.conf, IDC_CONF, IDS_TIP_CONF},
        {b.del, IDC_DEL, IDS_TIP_DEL},
        {b.close, IDC_CLOSE, IDS_TIP_CLOSE},
        {b.fast, IDC_FAST, IDS_TIP_FAST},
        {b.gsr, IDC_GSR, IDS_TIP_GSR},
        {b.kml, IDC_KML, IDS_TIP_KML},
        {b.lock, IDC_LOCK, IDS_TIP_LOCK},
        {b.loop, IDC_LOOP, IDS_TIP_LOOP},
        {b.map, IDC_MAP, IDS_TIP_MAP},
        {b.maximise, IDC_MAXIMISE, IDS_TIP_MAXIMISE},
        {b.minimise, IDC_MINIMISE, IDS_TIP_MINIMISE},
        {b.open, IDC_OPEN, IDS_TIP_OPEN},
        {b.play, IDC_PLAY, IDS_TIP_PLAY},
        {b.save, IDC_SAVE, IDS_TIP_SAVE},
        {b.slow, IDC_SLOW, IDS_TIP_SLOW},
        {b.snap, IDC_SNAP, IDS_TIP_SNAP},
        {b.stop, IDC_STOP, IDS_TIP_STOP},
        {b.mute, IDC_MUTE, IDS_TIP_MUTE},
        {m_volumeSlider, IDC_VOLUME, IDS_TIP_VOLUME},
        {m_speed, IDC_SPEED, IDS_TIP_SPEED},
        {b.sizeS, IDC_SIZE_S, IDS_TIP_SIZE_S},
        {b.sizeM, IDC_SIZE_M, IDS_TIP_SIZE_M},
        {b.sizeL, IDC_SIZE_L, IDS_TIP_SIZE_L},
    }};
    // BuildToolTips runs again from OnLanguageChanged, so the old registrations are removed before
    // the tips are added with the new texts.
    m_toolTips->RemoveAllTools();
    m_toolTips->ClearToolInfo();
    for (const ToolTip& tip : tips)
        m_toolTips->AddTool(tip.tool, LocalizedText(tip.text, m_settings), tip.id);
    // The extra info is added in a second pass, after every tool exists, and each id gets the same
    // IDB_CHECK.
    for (const ToolTip& tip : tips)
        m_toolTips->AddToolInfo(tip.id, 0, IDB_CHECK);
}

// The map is placed only when it exists, and the chart only when the layout gives it a rectangle.
// The instruments are not moved here; they keep the places LoadSkin gave them.
void CMainWindow::ApplyLayout(const ChildLayout& layout)
{
    ForEachButtonPair(m_buttons, layout.buttons, [](CSkinButton* button, QRect place) { button->setGeometry(place); });
    if (m_map)
        m_map->setGeometry(layout.map);
    m_fileList->setGeometry(layout.fileList);
    m_videoPanel1->setGeometry(layout.videoPanel1);
    m_videoPanel2->setGeometry(layout.videoPanel2);
    m_positionSlider->setGeometry(layout.position);
    m_volumeSlider->setGeometry(layout.volume);
    if (layout.gsensor)
        m_gsensor->setGeometry(*layout.gsensor);
    m_groupList->setGeometry(layout.groupList);
    m_progress->setGeometry(layout.progress);
}
