/*
 * Provides a gtest fixture that builds a TSettingsStore over a fresh temporary tree. prog stands
 * for the program folder with its Profiles, data holds Settings.ini and user profiles, and docs is
 * the default output and documents folder. SetUp creates the folders and the first store. Tests
 * call makeStore again to get a second store on the same files, which shows what survives a
 * restart.
 */
#pragma once

#include "RecordingPrompt.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace brivantor::test {

// A settings store whose files live in a temporary folder: `prog/` stands for the program
// folder (with its `Profiles` folder), `data/` for the application data folder.
class SettingsStoreFixture : public ::testing::Test {
protected:
    // The folders are created before the store is made. docs is never created.
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        QDir(FRoot.path()).mkpath(QStringLiteral("prog/Profiles"));
        QDir(FRoot.path()).mkpath(QStringLiteral("data"));
        FStore = makeStore();
    }

    TSettingsStore::TPaths paths() const {
        TSettingsStore::TPaths paths;
        paths.settingsFile = path(QStringLiteral("data/Settings.ini"));
        paths.programFolder = path(QStringLiteral("prog"));
        // appDataFolder ends in a slash, but programFolder does not.
        paths.appDataFolder = path(QStringLiteral("data/"));
        paths.defaultOutputFolder = path(QStringLiteral("docs/Brivantor/"));
        paths.documentsFolder = path(QStringLiteral("docs"));
        return paths;
    }

    std::unique_ptr<TSettingsStore> makeStore() {
        // Every store made here shares FPrompt, so questions from any of them land in one recorded
        // list.
        auto store = std::make_unique<TSettingsStore>(paths(), FPrompt);
        // The processor count is fixed at 4 so that defaults derived from it do not depend on the
        // test machine.
        store->setProcessorCount(4);
        return store;
    }

    QString path(const QString& relative) const { return FRoot.filePath(relative); }
    QString settingsPath() const { return path(QStringLiteral("data/Settings.ini")); }
    QString builtInProfile(const QString& name) const {
        return path(QStringLiteral("prog/Profiles/") + name + QStringLiteral(".pdo"));
    }
    QString userProfile(const QString& name) const {
        return path(QStringLiteral("data/") + name + QStringLiteral(".pdo"));
    }

    // Members are destroyed in reverse order, so FStore goes before FPrompt and FRoot.
    QTemporaryDir FRoot;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TSettingsStore> FStore;
};

} // namespace brivantor::test
