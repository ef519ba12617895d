// GoogleTest main for every test binary: a QApplication exists (offscreen when
// no platform is chosen), so widgets, timers and fonts work in any test. The
// programs' texts are in the language the environment chooses, as in the
// programs themselves (the tests run under zh_CN.UTF-8, en_US.UTF-8 or
// C.UTF-8).
#include "host/Language.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    host::InstallTranslations(host::ChooseLanguage(QString()),
                              {QStringLiteral("plugwatch"), QStringLiteral("wormsweep")});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
