#pragma once

#include "export/ClipExport.h"
#include "export/ExportRequest.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <stop_token>
#include <thread>
#include <vector>

class CIniSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

// What the window knows when the export is asked for.
struct ExportDialogContext {
    std::vector<ExportRecording> recordings;  // the playing group
    std::int64_t positionMs = 0;              // the playing time in the group
    std::vector<std::int64_t> eventMs;        // the group's G-force events, group time of their peaks
    bool speedInMph = false;                  // the speed read-out's unit
    QString baseFolder;                       // each export gets a folder of its own below it
};

// A range of the playing group around the current moment: 20 s before to
// 40 s after it, or after the peak of the G-force event being looked at,
// kept inside the group.
struct ExportRange {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
};
ExportRange DefaultExportRange(std::int64_t positionMs, std::int64_t groupMs, const std::vector<std::int64_t>& eventMs);

// Exports a range of the playing group: the times (from the group's start,
// with the cameras' clock beside them), the cameras, the outputs, the
// composed video's layout and quality, and the folder. The export runs on a
// worker thread with a progress bar; Cancel stops it and the engine removes
// what it had written. The dialog then says where the files went or what
// failed, and stays open.
class CExportDialog : public QDialog {
    Q_OBJECT

public:
    CExportDialog(QWidget* parent, CIniSettings& settings, ExportDialogContext context);
    ~CExportDialog() override;

    // The request the controls describe now.
    ExportRequest Request() const;
    bool IsExporting() const { return m_worker.joinable(); }
    QString StatusText() const;
    int Progress() const;

    // Closing while exporting cancels first.
    void reject() override;

private:
    void BuildControls();
    void SetTexts();
    void ShowRange(const ExportRange& range);
    void UpdateClock();
    void UpdateButtons();
    void ChooseFolder();
    void StartExport();
    void CancelExport();
    void Finished(const ExportResult& result);

    CIniSettings& m_settings;
    ExportDialogContext m_context;
    std::int64_t m_groupMs = 0;

    QTimeEdit* m_from = nullptr;
    QTimeEdit* m_to = nullptr;
    QLabel* m_fromClock = nullptr;
    QLabel* m_toClock = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QLabel* m_camerasLabel = nullptr;
    QComboBox* m_cameras = nullptr;
    QCheckBox* m_lossless = nullptr;
    QCheckBox* m_composed = nullptr;
    QComboBox* m_layout = nullptr;
    QCheckBox* m_track = nullptr;
    QCheckBox* m_manifest = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QComboBox* m_quality = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_folderButton = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;

    std::jthread m_worker;
};
