/*
 * Shows one rich-text tooltip for a set of widgets by filtering their events. AddTool records a
 * widget with its label and control ID and installs the filter, and eventFilter answers each
 * ToolTip event on a registered widget with TipText. TipText looks up the icon and description
 * through the control ID only when the tip is shown, so tools and tool info can be added in either
 * order. Widgets are held by QPointer, so a destroyed tool stays in the list as null and is
 * skipped by Tools and RemoveAllTools.
 */
#include "controls/CWindowToolTip.h"

#include "controls/CArtImage.h"
#include "settings/LoadLocalizedString.h"

#include <QFile>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// A description wraps at this width instead of stretching the tip.
constexpr int kDescriptionWidth = 200;

} // namespace

CWindowToolTip::CWindowToolTip(QObject* parent) : QObject(parent) {}

void CWindowToolTip::AddTool(QWidget* tool, const QString& text, int controlId)
{
    if (!tool)
        return;
    // An already registered tool keeps its place and its filter; only its label and ID change, so
    // the filter is never installed twice.
    if (const std::size_t index = IndexOfTool(tool); index < m_tools.size()) {
        m_tools[index].text = text;
        m_tools[index].controlId = controlId;
        return;
    }
    m_tools.push_back({tool, text, controlId});
    tool->installEventFilter(this);
}

void CWindowToolTip::DelTool(QWidget* tool)
{
    const std::size_t index = IndexOfTool(tool);
    if (index == m_tools.size())
        return;
    tool->removeEventFilter(this);
    m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(index));
}

void CWindowToolTip::RemoveAllTools()
{
    for (const Tool& tool : m_tools) {
        if (tool.window)
            tool.window->removeEventFilter(this);
    }
    m_tools.clear();
}

void CWindowToolTip::AddToolInfo(int controlId, unsigned descriptionId, unsigned iconId)
{
    m_toolInfo.push_back({controlId, descriptionId, iconId});
}

void CWindowToolTip::ClearToolInfo()
{
    m_toolInfo.clear();
}

QList<QWidget*> CWindowToolTip::Tools() const
{
    QList<QWidget*> tools;
    for (const Tool& tool : m_tools) {
        if (tool.window)
            tools.append(tool.window);
    }
    return tools;
}

std::size_t CWindowToolTip::IndexOfTool(const QObject* window) const
{
    if (!window)
        return m_tools.size();
    const auto found = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return t.window == window; });
    // When nothing matches, found is end() and the difference is m_tools.size(), the value meaning
    // no tool.
    return static_cast<std::size_t>(found - m_tools.begin());
}

const CWindowToolTip::Tool* CWindowToolTip::FindTool(const QObject* window) const
{
    const std::size_t index = IndexOfTool(window);
    return index < m_tools.size() ? &m_tools[index] : nullptr;
}

const CWindowToolTip::ToolInfo* CWindowToolTip::FindToolInfo(int controlId) const
{
    const auto found =
        std::find_if(m_toolInfo.begin(), m_toolInfo.end(), [&](const ToolInfo& i) { return i.controlId == controlId; });
    return found == m_toolInfo.end() ? nullptr : &*found;
}

QString CWindowToolTip::TipText(const QWidget* window) const
{
    const Tool* tool = FindTool(window);
    if (!tool)
        return {};
    QString icon;
    QString description;
    if (const ToolInfo* info = FindToolInfo(tool->controlId)) {
        const QString iconPath = CArtImage::ResourcePath(info->iconId);
        // The icon cell appears only for a nonzero ID whose resource file exists, so a missing
        // image leaves no broken picture.
        if (info->iconId != 0 && QFile::exists(iconPath))
            icon = QStringLiteral("<td><img src=\"%1\" width=\"%2\" height=\"%2\"></td>").arg(iconPath).arg(kIconSize);
        if (info->descriptionId != 0) {
            const QString text = QString::fromStdString(LoadLocalizedString(info->descriptionId));
            // An empty localized string adds no description line.
            if (!text.isEmpty())
                description = QStringLiteral("<br><table width=\"%1\"><tr><td>%2</td></tr></table>")
                                  .arg(kDescriptionWidth)
                                  .arg(text.toHtmlEscaped());
        }
    }
    // The label and description are HTML-escaped so a '<' or '&' shows as text; the icon and
    // description cells are empty strings when absent.
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>%1<td valign=\"middle\"><b>%2</b>%3</td></tr></table>")
        .arg(icon, tool->text.toHtmlEscaped(), description);
}

bool CWindowToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        if (const Tool* tool = FindTool(watched)) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), TipText(tool->window), tool->window);
            // Returning true ends handling of this tooltip event; other event types, and events on
            // unregistered widgets, pass on to QObject.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
