#include "app/CPlayerApplication.h"
#include "app/DisplayPlatform.h"
#include "app/InformationOptions.h"

#include "TavrelVersion.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerInformationOptions(argc, argv))
        return *answered;
    CPlayerApplication::PrepareProcess();
    ChooseDisplayPlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));

    // The window's texts come from the string tables; the command line only
    // takes an optional memory card, folder or recording to open at once.
    QCommandLineParser arguments;
    arguments.addPositionalArgument(QStringLiteral("PATH"), QString(), QStringLiteral("[PATH]"));
    arguments.process(application);

    const QStringList paths = arguments.positionalArguments();
    const QString startPath = paths.isEmpty() ? QString() : paths.front();
    if (!startPath.isEmpty() && !CPlayerApplication::StartSource(startPath))
        std::fprintf(stderr, "tavrel: %s is neither a folder nor a file; starting without it\n", qPrintable(startPath));
    return CPlayerApplication::RunMainWindow(startPath);
}
