#include "map/CMapWebView.h"

#include "map/CMapWebPage.h"
#include "map/MapWebProfile.h"
#include "settings/CIniFile.h"
#include "settings/CIniSettings.h"

#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <optional>

namespace {

const QString kTileScriptName = QStringLiteral("tavrel-tiles");

bool IsRightButtonEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    default:
        return false;
    }
}

} // namespace

CMapWebView::CMapWebView()
    : m_scripts([this](const QString& script) { page()->runJavaScript(script); })
    , m_presenter([this](std::string_view call) { RunScript(call); })
{
    setPage(new CMapWebPage(MapWebProfile(), this));
    setContextMenuPolicy(Qt::NoContextMenu);
    auto* channel = new QWebChannel(page());
    channel->registerObject(QStringLiteral("tavrel"), &m_bridge);
    page()->setWebChannel(channel);
    connect(page(), &QWebEnginePage::loadingChanged, this, &CMapWebView::OnLoadingChanged);
}

// The page outlives this part of the object (the view base deletes it), and a
// page stopped in the middle of a load still reports.
CMapWebView::~CMapWebView()
{
    disconnect(page(), nullptr, this, nullptr);
}

bool CMapWebView::PlaceInParent(QWidget* mainWindow)
{
    QWidget* placeholder = mainWindow ? mainWindow->findChild<QWidget*>(QString::number(kPlaceholderId)) : nullptr;
    if (!placeholder)
        return false;
    const QRect area(placeholder->mapTo(mainWindow, QPoint(0, 0)), placeholder->size());
    delete placeholder;

    setParent(mainWindow);
    setGeometry(area.adjusted(2, 2, -2, -2));
    raise();
    show();
    return true;
}

void CMapWebView::LoadPage(int mapChoice)
{
    m_mapChoice = mapChoice;
    const int pageId = mapChoice == 1 ? kChinaMapPage : kWorldMapPage;
    m_pageUrl = QUrl(QStringLiteral("qrc:///map/%1.html").arg(pageId));
    m_scripts.PageRequested();
    SetTileUrl(mapChoice);
    setUrl(m_pageUrl);
}

void CMapWebView::RunScript(std::string_view call) { m_scripts.Add(call); }

void CMapWebView::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A page asked for earlier and replaced before it finished reports too;
    // only the page asked for last decides. Every page that loads starts
    // empty and is drawn whole.
    if (info.url() != m_pageUrl)
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        m_scripts.PageLoaded();
        m_presenter.DrawAll();
    } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        m_scripts.PageFailed();
}

// A tile server of the user's own, from [MAP] TILES0 (world map) or TILES1
// (China map) of the settings file, read at each load so that an edited file
// takes effect with the next map switch. It reaches the page as a JSON string
// before any page script runs.
void CMapWebView::SetTileUrl(int mapChoice)
{
    QWebEngineScriptCollection& scripts = page()->scripts();
    for (const QWebEngineScript& old : scripts.find(kTileScriptName))
        scripts.remove(old);

    const CIniFile ini(CIniSettings::Instance().Path());
    const std::optional<std::string> url = ini.ReadString("MAP", mapChoice == 1 ? "TILES1" : "TILES0");
    if (!url || url->empty())
        return;

    QWebEngineScript script;
    script.setName(kTileScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    const QByteArray json = QJsonDocument(QJsonArray{QString::fromStdString(*url)}).toJson(QJsonDocument::Compact);
    script.setSourceCode(QStringLiteral("window.tavrelTileUrl = %1[0];").arg(QString::fromUtf8(json)));
    scripts.insert(script);
}

// The page draws through a child widget that the view creates when it first
// shows something, so the filter goes on every child as it arrives.
void CMapWebView::childEvent(QChildEvent* event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool CMapWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (IsRightButtonEvent(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}
