# Precompiled headers for the big targets. Most of a translation unit's compile time here is spent
# parsing the Qt and GoogleTest headers again; a precompiled set halves a clean build. A build that
# goes through a compiler launcher (ccache) keeps plain headers, because the launcher caches
# objects better without them.
option(BRIVANTOR_PRECOMPILE "Precompile the common Qt and GoogleTest headers" ON)

set(BRIVANTOR_CORE_PCH <QString> <QStringList> <QList> <QHash> <QObject> <QFile> <QDir> <QFileInfo>
    <QTimer> <QDateTime> <optional> <functional> <algorithm>)
set(BRIVANTOR_WIDGET_PCH <QWidget> <QLabel> <QPushButton> <QVBoxLayout> <QHBoxLayout> <QComboBox>
    <QLineEdit> <QTabWidget> <QDialog> <QCheckBox>)
set(BRIVANTOR_TEST_PCH <gtest/gtest.h> <QTemporaryDir> <QProcess> <QTest> <QSignalSpy>
    <QCoreApplication>)

function(brivantor_precompile target)
    if(NOT BRIVANTOR_PRECOMPILE OR CMAKE_CXX_COMPILER_LAUNCHER)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
