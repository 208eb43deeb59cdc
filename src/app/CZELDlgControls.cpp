/*
 * Builds the main window's child widgets, skins them, attaches their tool tips and places them
 * from a computed layout. CreateControls must run first: it registers every child under its
 * control id in m_children, and the buttons in m_buttons as well, and the later steps look them up
 * by those ids. CreateControls also connects the clicks and slider moves to OnCommand and the
 * playback controller, and binds the views in m_views to the new widgets. BuildToolTips can be
 * called again to rebuild every tip in the current language.
 */
#include "app/CZELDlg.h"

#include "controls/NamedControl.h"

#include "app/ControlIds.h"
#include "browser/CZelFileListCtrl.h"
#include "browser/CZelGroupListCtrl.h"
#include "controls/CGdipButton.h"
#include "controls/CKepToolTipCtrl.h"
#include "controls/CMySliderControl.h"
#include "controls/CPngStatic.h"
#include "controls/CVideoSlider.h"
#include "controls/CVideoStatic.h"
#include "controls/CVideoStaticBg.h"
#include "instruments/CGSensorCtrl.h"
#include "instruments/CPngCompassStatic.h"
#include "instruments/CSpeedLabelStatic.h"
#include "instruments/CStatusBoardStatic.h"
#include "map/CHtmlMapDlg.h"
#include "settingsdialog/LocalizedText.h"

#include <array>

// The children of the main window and their skin.

namespace {

// The curves keep this height for the window's life; the layout only moves them.
constexpr int kGSensorHeight = 100;
// The position slider spans 0 to 1000; the volume slider spans 0 to 100 and starts at full volume.
constexpr int kPositionRange = 1000;
constexpr int kVolumeRange = 100;

// One row per skinned button: its control id, its image ids and whether it toggles.
struct ButtonSkin {
    int id;
    int standardImage;
    int alternateImage;  // 0: none
    bool toggle;
};

// Every entry gets a button that reports clicks to OnCommand and is skinned by LoadSkin; IDC_FLIP
// is not listed, so its button gets neither a click connection nor images.
const std::array<ButtonSkin, 22> kButtonSkins = {{
    {IDC_PLAY, 129, 132, true},  {IDC_STOP, 133, 0, false},     {IDC_FAST, 136, 0, false},
    {IDC_SLOW, 137, 0, false},   {IDC_CONF, 138, 0, false},     {IDC_DEL, 142, 0, false},
    {IDC_SAVE, 141, 0, false},   {IDC_SNAP, 140, 0, false},     {IDC_OPEN, 139, 0, false},
    {IDC_LOOP, 143, 176, true},  {IDC_KML, 145, 0, false},      {IDC_MAP, 146, 0, false},
    {IDC_GSR, 147, 0, false},    {IDC_LOCK, 148, 0, false},     {IDC_CLOSE, 151, 0, false},
    {IDC_MAXIMISE, 152, 0, false}, {IDC_MINIMISE, 153, 0, false}, {IDC_ABOUT, 154, 0, false},
    {IDC_SIZE_S, 1045, 0, false}, {IDC_SIZE_M, 187, 0, false},  {IDC_SIZE_L, 188, 0, false},
    {IDC_MUTE, 156, 155, true},
}};

// A control id and the id of its localized tip text.
struct ToolTip {
    int id;
    unsigned text;
};

// In the order the tips are registered.
const std::array<ToolTip, 25> kToolTips = {{
    {IDC_ABOUT, 198}, {IDC_CONF, 183},   {IDC_DEL, 182},      {IDC_CLOSE, 195},    {IDC_FAST, 186},
    {IDC_FLIP, 190},  {IDC_GSR, 193},    {IDC_KML, 191},      {IDC_LOCK, 194},     {IDC_LOOP, 189},
    {IDC_MAP, 192},   {IDC_MAXIMISE, 196}, {IDC_MINIMISE, 197}, {IDC_OPEN, 179},   {IDC_PLAY, 134},
    {IDC_SAVE, 181},  {IDC_SLOW, 184},   {IDC_SNAP, 180},     {IDC_STOP, 185},     {IDC_MUTE, 188},
    {IDC_VOLUME, 187}, {IDC_SPEED, 199}, {IDC_SIZE_S, 137},   {IDC_SIZE_M, 138},   {IDC_SIZE_L, 139},
}};
// The same icon is attached to every tip.
constexpr unsigned kToolTipIcon = 161;

constexpr int kGpsImage = 150;
constexpr int kLogoImage = 157;
constexpr int kFirstCompassImage = 167;
// Compass images are the consecutive ids from 167 to 174, loaded as indices 0 to 7.
constexpr int kCompassImages = 8;

// The instruments sit in the title row, right of the title; they keep
// these places at every size.
const QRect kGpsPlace(200, 8, 32, 32);
const QRect kCompassPlace(240, 8, 32, 32);
const QRect kSpeedPlace(280, 4, 80, 40);
const QRect kLogoPlace(8, 4, 40, 40);

// Creates the widget with the forwarded arguments, names it with `id` and registers it under that
// id; a second call with the same id replaces the map entry. The typed pointer lets callers
// configure the widget without a cast.
template <typename Widget, typename... Arguments>
Widget* Make(std::map<int, QWidget*>& children, int id, Arguments&&... arguments)
{
    auto* widget = Named(new Widget(std::forward<Arguments>(arguments)...), id);
    children[id] = widget;
    return widget;
}

} // namespace

void CZELDlg::CreateControls()
{
    // Created bottom to top: each video surface over its panel, the
    // progress board over the first surface, the map over its placeholder.
    auto* panel1 = Make<CVideoStaticBg>(m_children, IDC_VIDEO_BG1, this);
    auto* panel2 = Make<CVideoStaticBg>(m_children, IDC_VIDEO_BG2, this);
    auto* surface1 = Make<CVideoStatic>(m_children, IDC_VIDEO1, this);
    auto* surface2 = Make<CVideoStatic>(m_children, IDC_VIDEO2, this);
    m_progress = Make<CStatusBoardStatic>(m_children, IDC_PROGRESS, this);
    m_progress->hide();

    m_gsensor = Make<CGSensorCtrl>(m_children, IDC_GSENSOR, this);
    // Keeps the sensor's width and fixes only its height.
    m_gsensor->resize(m_gsensor->width(), kGSensorHeight);
    // A bare widget that stands in the layout for the map; ApplyLayout gives its rectangle to the
    // map.
    Make<QWidget>(m_children, IDC_MAP_PLACEHOLDER, this);

    m_positionSlider = Make<CVideoSlider>(m_children, IDC_POSITION, this);
    m_positionSlider->setRange(0, kPositionRange);
    m_volumeSlider = Make<CMySliderControl>(m_children, IDC_VOLUME, this);
    m_volumeSlider->setRange(0, kVolumeRange);
    m_volumeSlider->setValue(kVolumeRange);
    // The lambdas read m_playback only when a slider moves, so it must be set before the user can
    // move a slider.
    connect(m_positionSlider, &CSkinSlider::Scrolled, this, [this] { m_playback->OnPositionScroll(); });
    connect(m_volumeSlider, &CSkinSlider::Scrolled, this, [this] { m_playback->OnVolumeChanged(); });

    auto* gps = Make<CPngStatic>(m_children, IDC_GPS, this);
    Make<CPngStatic>(m_children, IDC_LOGO, this);
    Make<CPngStatic>(m_children, IDC_BANNER, this);
    auto* compass = Make<CPngCompassStatic>(m_children, IDC_COMPASS, this);
    auto* speed = Make<CSpeedLabelStatic>(m_children, IDC_SPEED, this);

    m_groupList = Make<CZelGroupListCtrl>(m_children, IDC_GROUP_LIST, this, this, m_settings);
    m_fileList = Make<CZelFileListCtrl>(m_children, IDC_FILE_LIST, this, this, m_settings);

    for (const ButtonSkin& skin : kButtonSkins) {
        auto* button = Make<CGdipButton>(m_children, skin.id, this);
        m_buttons[skin.id] = button;
        // The id is captured by value, so each button reports its own command.
        connect(button, &QAbstractButton::clicked, this, [this, id = skin.id] { OnCommand(id); });
    }
    m_buttons[IDC_FLIP] = Make<CGdipButton>(m_children, IDC_FLIP, this);

    m_toolTips = new CKepToolTipCtrl(this);
    // The first surface and panel form the primary view and the second pair the partner view; each
    // view refers to a widget created above.
    m_views = std::unique_ptr<CWindowViews>(new CWindowViews{
        {*surface1, *panel1}, {*surface2, *panel2}, CAltImageButtonView(*m_buttons.at(IDC_PLAY)),
        CSliderView(*m_positionSlider), CSliderView(*m_volumeSlider), CGpsIndicatorView(*gps),
        CGSensorCursorView(*m_gsensor),
        CInstrumentPanelView(*compass, *speed, *m_progress)});
}

void CZELDlg::LoadSkin()
{
    for (const ButtonSkin& skin : kButtonSkins) {
        CGdipButton* button = m_buttons.at(skin.id);
        button->LoadStdImage(static_cast<unsigned>(skin.standardImage));
        // An alternate image of 0 means the button has none, so none is loaded.
        if (skin.alternateImage)
            button->LoadAltImage(static_cast<unsigned>(skin.alternateImage));
        button->SetToggle(skin.toggle);
    }
    // Turning the picture needs a video output the library does not offer
    // here; the button stays out of sight.
    m_buttons.at(IDC_FLIP)->setEnabled(false);
    m_buttons.at(IDC_FLIP)->hide();
    // "?" comes with the first showing of the control set, not at start.
    m_buttons.at(IDC_ABOUT)->hide();

    // The cast relies on IDC_GPS having been made as a CPngStatic in CreateControls; changing the
    // type in one place needs the other changed too.
    auto* gps = static_cast<CPngStatic*>(Child(IDC_GPS));
    gps->SetPng(kGpsImage);
    gps->SetColoured(false);
    gps->setGeometry(kGpsPlace);
    auto* logo = static_cast<CPngStatic*>(Child(IDC_LOGO));
    logo->SetPng(kLogoImage);
    logo->SetColoured(true);
    logo->setGeometry(kLogoPlace);
    logo->hide();
    Child(IDC_BANNER)->setEnabled(false);
    Child(IDC_BANNER)->hide();

    auto* compass = static_cast<CPngCompassStatic*>(Child(IDC_COMPASS));
    compass->setGeometry(kCompassPlace);
    for (int image = 0; image < kCompassImages; ++image)
        compass->AddImage(kFirstCompassImage + image);
    // The compass starts on its first image.
    compass->SetImageIndex(0);
    auto* speed = static_cast<CSpeedLabelStatic*>(Child(IDC_SPEED));
    speed->setGeometry(kSpeedPlace);
    speed->SetSpeed(true, 0);

    // Both video panels start visible.
    Child(IDC_VIDEO_BG1)->show();
    Child(IDC_VIDEO_BG2)->show();
}

void CZELDlg::BuildToolTips()
{
    // Everything is cleared first, so a rebuild after a language change replaces the tips instead
    // of adding duplicates.
    m_toolTips->RemoveAllTools();
    m_toolTips->ClearToolInfo();
    for (const ToolTip& tip : kToolTips)
        m_toolTips->AddTool(Child(tip.id), LocalizedText(tip.text, m_settings), tip.id);
    for (const ToolTip& tip : kToolTips)
        m_toolTips->AddToolInfo(tip.id, 0, kToolTipIcon);
}

void CZELDlg::ApplyLayout(const ChildLayout& layout)
{
    // Children the layout does not list keep their geometry. The placeholder itself is never
    // moved; its rectangle goes to the map when there is one and is dropped otherwise.
    for (const auto& [id, rect] : layout.children) {
        if (id != IDC_MAP_PLACEHOLDER)
            Child(id)->setGeometry(rect);
        else if (m_map)
            m_map->setGeometry(rect);
    }
}
