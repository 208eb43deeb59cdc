/*
 * Runs the clip export dialog. The constructor builds the controls, fills their texts and shows
 * the range DefaultExportRange picks. Every later change goes through UpdateButtons, which enables
 * Export only for a usable choice and locks the controls while m_worker is joinable. StartExport
 * turns the controls into an ExportRequest and runs RunClipExport on a jthread, which posts
 * progress and its result back to the dialog's thread through queued calls. Finished joins that
 * thread, so IsExporting turns false before the buttons are refreshed; CancelExport, reject and
 * the destructor request a stop.
 */
#include "browser/CExportDialog.h"

#include "browser/CFolderDialog.h"
#include "export/ExportPlan.h"
#include "library/TimeText.h"
#include "settings/CIniSettings.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Together these make a 60 s range around the chosen moment.
constexpr std::int64_t kBeforeMs = 20'000;
constexpr std::int64_t kAfterMs = 40'000;
// A peak this far behind the playing time, or just ahead of it (stepping to
// an event starts a little before its peak), is the event being looked at.
constexpr std::int64_t kEventBehindMs = 15'000;
constexpr std::int64_t kEventAheadMs = 5'000;

constexpr int kMinimumWidth = 460;

// The layout choices in the order the list shows them.
struct LayoutChoice {
    unsigned text;
    ComposeLayout layout;
    PipCorner corner;
};
constexpr LayoutChoice kLayouts[] = {
    {IDS_EXPORT_BOTTOM_RIGHT, ComposeLayout::PictureInPicture, PipCorner::BottomRight},
    {IDS_EXPORT_BOTTOM_LEFT, ComposeLayout::PictureInPicture, PipCorner::BottomLeft},
    {IDS_EXPORT_TOP_RIGHT, ComposeLayout::PictureInPicture, PipCorner::TopRight},
    {IDS_EXPORT_TOP_LEFT, ComposeLayout::PictureInPicture, PipCorner::TopLeft},
    {IDS_EXPORT_SIDE_BY_SIDE, ComposeLayout::SideBySide, PipCorner::BottomRight},
};

// The group's length is the sum of its recordings' durations; it bounds both time edits and the
// default range, and an empty group gives 0.
std::int64_t GroupMs(const std::vector<ExportRecording>& recordings)
{
    std::int64_t ms = 0;
    for (const ExportRecording& r : recordings)
        ms += r.info.durationMs;
    return ms;
}

// The edits show group time as a time of day, so 95,000 ms appears as 0:01:35.
QTime TimeOf(std::int64_t ms) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)); }

std::int64_t MsOf(const QTimeEdit* edit) { return edit->time().msecsSinceStartOfDay(); }

} // namespace

// Example: at position 100,000 with peaks at 90,000, 104,000 and 130,000, only the first two lie
// between 85,000 and 105,000. 104,000 is nearer, so the range is 84,000 to 144,000 before
// clamping; with no peak in the window the position itself is the centre.
ExportRange DefaultExportRange(std::int64_t positionMs, std::int64_t groupMs, const std::vector<std::int64_t>& eventMs)
{
    std::int64_t centre = positionMs;
    // This starts above any distance, so the first peak in the window is always taken; a later
    // peak must be strictly nearer to replace it.
    std::int64_t nearest = INT64_MAX;
    for (const std::int64_t peak : eventMs) {
        if (peak < positionMs - kEventBehindMs || peak > positionMs + kEventAheadMs)
            continue;
        if (std::abs(peak - positionMs) < nearest) {
            nearest = std::abs(peak - positionMs);
            centre = peak;
        }
    }
    // Near the group's start the from end clamps to 0, so position 5,000 gives 0 to 45,000; near
    // its end the to end becomes groupMs.
    return {std::clamp<std::int64_t>(centre - kBeforeMs, 0, groupMs),
            std::clamp<std::int64_t>(centre + kAfterMs, 0, groupMs)};
}

CExportDialog::CExportDialog(QWidget* parent, CIniSettings& settings, ExportDialogContext context)
    : QDialog(parent)
    , m_settings(settings)
    , m_context(std::move(context))
    , m_groupMs(GroupMs(m_context.recordings))
{
    // The controls must exist before their texts, and the time edits get their range before a
    // range is shown in them.
    BuildControls();
    SetTexts();
    m_folder->setText(m_context.baseFolder);
    ShowRange(DefaultExportRange(m_context.positionMs, m_groupMs, m_context.eventMs));
    // Called here because the time signals fire only on a change: with a range of 0 to 0 the edits
    // keep 0:00:00 and nothing else would set the buttons.
    UpdateButtons();
}

CExportDialog::~CExportDialog()
{
    // Stopped and joined before the dialog goes, so that no report reaches it half destroyed.
    m_worker.request_stop();
    // join throws on a thread that never started or was already joined by Finished, hence the
    // check.
    if (m_worker.joinable())
        m_worker.join();
}

void CExportDialog::BuildControls()
{
    // Named for the tests and for accessibility tools.
    const auto named = [this]<typename Widget>(Widget* widget, const char* name) {
        widget->setParent(this);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_fromLabel = new QLabel(this);
    m_from = named(new QTimeEdit, "from");
    m_fromClock = new QLabel(this);
    m_toLabel = new QLabel(this);
    m_to = named(new QTimeEdit, "to");
    m_toClock = new QLabel(this);
    m_camerasLabel = new QLabel(this);
    m_cameras = named(new QComboBox, "cameras");
    m_lossless = named(new QCheckBox, "lossless");
    m_composed = named(new QCheckBox, "composed");
    m_layout = named(new QComboBox, "layout");
    m_track = named(new QCheckBox, "track");
    m_manifest = named(new QCheckBox, "manifest");
    m_qualityLabel = new QLabel(this);
    m_quality = named(new QComboBox, "quality");
    m_folderLabel = new QLabel(this);
    m_folder = named(new QLineEdit, "folder");
    m_folderButton = new QPushButton(QStringLiteral("..."), this);
    m_overwrite = named(new QCheckBox, "overwrite");
    m_progress = named(new QProgressBar, "progress");
    m_status = named(new QLabel, "status");
    m_export = named(new QPushButton, "export");
    m_cancel = named(new QPushButton, "cancel");
    m_close = named(new QPushButton, "close");

    // Neither edit can go past the group's end, whose length m_groupMs gives.
    for (QTimeEdit* edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("H:mm:ss"));
        edit->setTimeRange(QTime(0, 0), TimeOf(m_groupMs));
    }
    // All four outputs start checked, so Export starts enabled whenever the range and the folder
    // allow it.
    m_lossless->setChecked(true);
    m_composed->setChecked(true);
    m_track->setChecked(true);
    m_manifest->setChecked(true);
    m_folderButton->setFixedWidth(m_folderButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_export->setDefault(true);
    // Cancel stays hidden until an export runs; UpdateButtons then swaps it with Close.
    m_cancel->setVisible(false);

    auto* range = new QGridLayout;
    range->addWidget(m_fromLabel, 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(m_fromClock, 0, 2);
    range->addWidget(m_toLabel, 1, 0);
    range->addWidget(m_to, 1, 1);
    range->addWidget(m_toClock, 1, 2);
    range->addWidget(m_camerasLabel, 2, 0);
    range->addWidget(m_cameras, 2, 1, 1, 2);
    range->setColumnStretch(2, 1);

    auto* outputs = new QGridLayout;
    outputs->addWidget(m_lossless, 0, 0, 1, 2);
    outputs->addWidget(m_composed, 1, 0);
    outputs->addWidget(m_layout, 1, 1);
    outputs->addWidget(m_qualityLabel, 2, 0, Qt::AlignRight);
    outputs->addWidget(m_quality, 2, 1);
    outputs->addWidget(m_track, 3, 0, 1, 2);
    outputs->addWidget(m_manifest, 4, 0, 1, 2);
    outputs->setColumnStretch(1, 1);

    auto* folder = new QHBoxLayout;
    folder->addWidget(m_folderLabel);
    folder->addWidget(m_folder, 1);
    folder->addWidget(m_folderButton);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(outputs);
    layout->addLayout(folder);
    layout->addWidget(m_overwrite);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(kMinimumWidth);

    connect(m_from, &QTimeEdit::timeChanged, this, [this] {
        UpdateClock();
        UpdateButtons();
    });
    connect(m_to, &QTimeEdit::timeChanged, this, [this] {
        UpdateClock();
        UpdateButtons();
    });
    for (QCheckBox* box : {m_lossless, m_composed, m_track, m_manifest})
        connect(box, &QCheckBox::toggled, this, &CExportDialog::UpdateButtons);
    connect(m_folder, &QLineEdit::textChanged, this, &CExportDialog::UpdateButtons);
    connect(m_folderButton, &QPushButton::clicked, this, &CExportDialog::ChooseFolder);
    connect(m_export, &QPushButton::clicked, this, &CExportDialog::StartExport);
    connect(m_cancel, &QPushButton::clicked, this, &CExportDialog::CancelExport);
    connect(m_close, &QPushButton::clicked, this, &CExportDialog::reject);
}

void CExportDialog::SetTexts()
{
    // Items are appended, so this runs once, from the constructor. The camera and quality items
    // carry their enum values, which Request reads back with currentData; the layout items carry
    // none and map to kLayouts by index.
    const auto text = [this](unsigned id) { return LocalizedText(id, m_settings); };
    setWindowTitle(text(IDS_EXPORT_CLIP));
    m_fromLabel->setText(text(IDS_EXPORT_FROM));
    m_toLabel->setText(text(IDS_EXPORT_TO));
    m_camerasLabel->setText(text(IDS_EXPORT_CAMERAS));
    m_cameras->addItem(text(IDS_EXPORT_BOTH), static_cast<int>(ExportCameras::Both));
    m_cameras->addItem(text(IDS_EXPORT_FRONT), static_cast<int>(ExportCameras::Front));
    m_cameras->addItem(text(IDS_EXPORT_REAR), static_cast<int>(ExportCameras::Rear));
    m_lossless->setText(text(IDS_EXPORT_LOSSLESS));
    m_composed->setText(text(IDS_EXPORT_COMPOSED));
    for (const LayoutChoice& choice : kLayouts)
        m_layout->addItem(text(choice.text));
    m_qualityLabel->setText(text(IDS_EXPORT_QUALITY));
    m_quality->addItem(text(IDS_EXPORT_FAST), static_cast<int>(ExportQuality::Fast));
    m_quality->addItem(text(IDS_EXPORT_BALANCED), static_cast<int>(ExportQuality::Balanced));
    m_quality->addItem(text(IDS_EXPORT_SMALL), static_cast<int>(ExportQuality::Small));
    m_track->setText(text(IDS_EXPORT_TRACK));
    m_manifest->setText(text(IDS_EXPORT_MANIFEST));
    m_folderLabel->setText(text(IDS_EXPORT_FOLDER));
    m_overwrite->setText(text(IDS_EXPORT_OVERWRITE));
    m_export->setText(text(IDS_EXPORT_START));
    m_cancel->setText(text(IDS_BUTTON_CANCEL));
    m_close->setText(text(IDS_EXPORT_CLOSE));
}

void CExportDialog::ShowRange(const ExportRange& range)
{
    m_from->setTime(TimeOf(range.fromMs));
    m_to->setTime(TimeOf(range.toMs));
    UpdateClock();
}

// The cameras' clock beside each time, as the lists show it.
void CExportDialog::UpdateClock()
{
    const auto clock = [this](std::int64_t groupMs) {
        // A ClockAtMs result of 0 leaves the label blank; otherwise its milliseconds become
        // seconds for LocalTimeText.
        const std::int64_t ms = ClockAtMs(m_context.recordings, groupMs);
        return ms == 0 ? QString() : QString::fromStdString(LocalTimeText(ms / 1000, "%Y-%m-%d %H:%M:%S"));
    };
    m_fromClock->setText(clock(MsOf(m_from)));
    m_toClock->setText(clock(MsOf(m_to)));
}

// Export wants a range, an output and a folder; nothing changes while it runs.
void CExportDialog::UpdateButtons()
{
    const bool exporting = IsExporting();
    const bool anyOutput = m_lossless->isChecked() || m_composed->isChecked() || m_track->isChecked() ||
                           m_manifest->isChecked();
    // From must be strictly before to, so 0:01:00 to 0:01:00 keeps Export disabled.
    m_export->setEnabled(!exporting && anyOutput && MsOf(m_from) < MsOf(m_to) && !m_folder->text().isEmpty());
    m_cancel->setVisible(exporting);
    m_close->setVisible(!exporting);
    for (QWidget* w : std::initializer_list<QWidget*>{m_from, m_to, m_cameras, m_lossless, m_composed, m_layout,
                                                      m_track, m_manifest, m_quality, m_folder, m_folderButton,
                                                      m_overwrite})
        w->setEnabled(!exporting);
    // Set after the loop, since layout and quality concern only the composed video and stay off
    // while that box is clear.
    m_layout->setEnabled(!exporting && m_composed->isChecked());
    m_quality->setEnabled(!exporting && m_composed->isChecked());
}

void CExportDialog::ChooseFolder()
{
    CFolderDialog picker(this, LocalizedText(IDS_EXPORT_FOLDER_PICKER, m_settings), m_folder->text());
    // The new text fires textChanged, which refreshes the buttons.
    if (picker.DoModal() == QDialog::Accepted)
        m_folder->setText(picker.SelectedPath());
}

ExportRequest CExportDialog::Request() const
{
    ExportRequest request;
    request.recordings = m_context.recordings;
    request.fromMs = MsOf(m_from);
    request.toMs = MsOf(m_to);
    request.cameras = static_cast<ExportCameras>(m_cameras->currentData().toInt());
    request.outputs = {.lossless = m_lossless->isChecked(), .composed = m_composed->isChecked(),
                       .track = m_track->isChecked(), .manifest = m_manifest->isChecked()};
    // An empty list reports index -1, and max keeps the lookup inside kLayouts.
    const LayoutChoice& layout = kLayouts[std::max(m_layout->currentIndex(), 0)];
    request.layout = layout.layout;
    request.corner = layout.corner;
    request.quality = static_cast<ExportQuality>(m_quality->currentData().toInt());
    request.speedInMph = m_context.speedInMph;
    // One folder per export, named by the cameras' clock at its start.
    request.folder = std::filesystem::path(m_folder->text().toStdString()) / RangeName(request.recordings, request.fromMs);
    request.overwrite = m_overwrite->isChecked();
    return request;
}

void CExportDialog::StartExport()
{
    if (IsExporting())
        return;
    // The request is built on the dialog's thread and captured by value, so the worker never reads
    // a widget.
    const ExportRequest request = Request();
    m_progress->setValue(0);
    m_status->setText(LocalizedText(IDS_EXPORTING, m_settings));
    m_worker = std::jthread([this, request](std::stop_token stop) {
        // Starting at -1 means the first report, even at 0 %, is posted.
        int shown = -1;
        const auto progress = [this, &shown](double done) {
            // The percent is truncated and posted only when it changes: 0.503 and 0.509 both give
            // 50, so the second is dropped and posts stay at about one per percent.
            const int percent = static_cast<int>(done * 100);
            if (percent == shown)
                return;
            shown = percent;
            // The call is queued so the bar is set on the dialog's thread, not the worker's.
            QMetaObject::invokeMethod(this, [this, percent] { m_progress->setValue(percent); }, Qt::QueuedConnection);
        };
        ExportResult result = RunClipExport(request, progress, stop);
        // The result is moved into the posted call. Finished may run before the thread has fully
        // returned, which is why it joins first.
        QMetaObject::invokeMethod(this, [this, result = std::move(result)] { Finished(result); }, Qt::QueuedConnection);
    });
    // This comes after m_worker is set, so IsExporting is true, the controls lock and Cancel
    // shows.
    UpdateButtons();
}

// This only asks for a stop; the worker's result still arrives through Finished, which reports it.
void CExportDialog::CancelExport() { m_worker.request_stop(); }

void CExportDialog::Finished(const ExportResult& result)
{
    // Joining makes IsExporting false before UpdateButtons, and the check covers a thread that
    // reject has already joined.
    if (m_worker.joinable())
        m_worker.join();
    QString text;
    if (result.ok) {
        m_progress->setValue(100);
        // The folder of the first written file is shown, or the folder field when the result lists
        // no files.
        const QString folder = result.files.empty() ? m_folder->text()
                                                    : QString::fromStdString(result.files.front().parent_path().string());
        text = LocalizedText(IDS_EXPORTED, m_settings).replace(QStringLiteral("%s"), folder);
    } else if (result.cancelled) {
        m_progress->setValue(0);
        text = LocalizedText(IDS_EXPORT_CANCELLED, m_settings);
    } else {
        m_progress->setValue(0);
        text = LocalizedText(IDS_EXPORT_FAILED, m_settings)
                   .replace(QStringLiteral("%s"), QString::fromStdString(result.error));
    }
    m_status->setText(text);
    UpdateButtons();
}

void CExportDialog::reject()
{
    // join waits until the worker returns; the Finished call it posted may still run later and
    // then finds nothing to join.
    if (IsExporting()) {
        m_worker.request_stop();
        m_worker.join();
    }
    QDialog::reject();
}

QString CExportDialog::StatusText() const { return m_status->text(); }

int CExportDialog::Progress() const { return m_progress->value(); }
