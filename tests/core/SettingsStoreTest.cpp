/*
 * Tests SettingsStore::Load, Save and Read against the per-user QSettings store under the test
 * home. Before each case the fixture empties the store and deletes the documents folder. Put
 * writes one raw value and syncs it, so the next Load sees it. The cases cover defaults on first
 * start, a full round trip including the INI key names, and raw values taken without range checks.
 * They also cover the output folder being created only one level deep and only when possible, and
 * Read returning Load's values while creating no folder.
 */
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "TestEnvironment.h"
#include "core/ConversionSettings.h"

namespace lv {
namespace {

QString Home() {
    return QString::fromStdString(test::TestHome());
}
QString Documents() {
    return Home() + QStringLiteral("/Documents");
}

// Every case starts from an empty store and no documents folder.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The clear is synced so the file on disk is empty before the case starts.
        QSettings store(QStringLiteral("Corvanti"), QStringLiteral("Lumivane"));
        store.clear();
        store.sync();
        // The documents folder is removed so that Load's folder creation can be observed.
        QDir(Documents()).removeRecursively();
    }

    static void Put(const char* name, const QVariant& value) {
        QSettings store(QStringLiteral("Corvanti"), QStringLiteral("Lumivane"));
        store.setValue(QLatin1String(name), value);
        store.sync();
    }
};

TEST_F(SettingsStoreTest, FirstStartGivesDefaultsAndCreatesFolders) {
    ConversionSettings loaded;
    loaded.Width = 1;  // Load must overwrite every field
    loaded.GenHTML = 7;
    SettingsStore::Load(loaded);

    ConversionSettings expected;
    expected.OutputDir = (Documents() + QStringLiteral("/My Converted Files")).toStdString();
    // Only OutputDir differs from a default-constructed ConversionSettings, so Load's defaults
    // match the struct's own.
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.SplitPPT, 0);
    EXPECT_EQ(loaded.GenHTML, 1);
    EXPECT_EQ(loaded.OpenDest, 1);
    EXPECT_EQ(loaded.ControlType, 1);
    EXPECT_EQ(loaded.Width, 640);
    EXPECT_EQ(loaded.Height, 480);
    EXPECT_EQ(loaded.JpgQlt, 75);
    EXPECT_EQ(loaded.BgColor, 0);
    EXPECT_TRUE(QFileInfo(Documents()).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(loaded.OutputDir)).isDir());
}

TEST_F(SettingsStoreTest, SaveThenLoadRoundTripsEveryValue) {
    ConversionSettings saved;
    saved.SplitPPT = 1;
    saved.GenHTML = 0;
    saved.NoBrand = 1;
    saved.NoPrint = 1;
    saved.OpenDest = 0;
    // The folder name mixes a quote, a non-ASCII letter, an equals sign, a semicolon and brackets,
    // to test how the INI file stores them.
    saved.OutputDir = test::MakeTempDir("out") + "/Folien = \"ä\"; [x]";
    saved.ControlType = 3;
    saved.AutoplayMode = 2;
    saved.KeepAnimations = 1;
    saved.BlankEnd = 1;
    saved.Width = 1024;
    saved.Height = 768;
    saved.JpgQlt = 90;
    saved.BgColor = 0x00FF8000;
    saved.PlayerPage = 1;
    saved.RestartAfter = 7;
    saved.Transcript = 1;
    SettingsStore::Save(saved);

    ConversionSettings loaded;
    SettingsStore::Load(loaded);
    EXPECT_EQ(loaded, saved);
    // The values live in the per-user INI file, under the names of the fields.
    QSettings file(Home() + QStringLiteral("/config/Corvanti/Lumivane.conf"), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("JpgQlt")).toInt(), 90);
    EXPECT_EQ(file.value(QStringLiteral("AutoplayMode")).toInt(), 2);
    EXPECT_EQ(file.value(QStringLiteral("PlayerPage")).toInt(), 1);
    EXPECT_EQ(file.value(QStringLiteral("Transcript")).toInt(), 1);
    // The output folder read from the store is created when missing.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(saved.OutputDir)).isDir());
}

TEST_F(SettingsStoreTest, StoredValuesAreTakenAsTheyAre) {
    Put("Width", 0);
    Put("Height", -5);
    Put("JpgQlt", 300);
    Put("ControlType", 9);
    Put("BgColor", QStringLiteral("4294967295"));  // a DWORD beyond the signed range
    Put("GenHTML", QStringLiteral("not a number"));

    ConversionSettings loaded;
    SettingsStore::Load(loaded);
    EXPECT_EQ(loaded.Width, 0);
    EXPECT_EQ(loaded.Height, -5);
    EXPECT_EQ(loaded.JpgQlt, 300);
    EXPECT_EQ(loaded.ControlType, 9);
    // 4294967295 is 0xFFFFFFFF, which reads as -1 in a signed 32-bit int.
    EXPECT_EQ(loaded.BgColor, -1);
    EXPECT_EQ(loaded.GenHTML, 1);  // unreadable: the default
}

TEST_F(SettingsStoreTest, UncreatableOutputFolderIsIgnored) {
    // A folder below a regular file cannot be made, not even by root.
    const std::string blocker = test::MakeTempDir("blocked") + "/file";
    test::WriteFile(blocker, "x");
    const std::string wanted = blocker + "/out";
    Put("OutputDir", QString::fromStdString(wanted));
    // A second value is stored to show that the rest of the store still loads.
    Put("Width", 800);

    ConversionSettings loaded;
    SettingsStore::Load(loaded);
    EXPECT_EQ(loaded.OutputDir, wanted);
    EXPECT_EQ(loaded.Width, 800);
    // Load keeps the stored path even though it could not create the folder.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(wanted)));
}

TEST_F(SettingsStoreTest, OutputFolderIsCreatedOneLevelOnly) {
    const std::string wanted = test::MakeTempDir("deep") + "/a/b";
    Put("OutputDir", QString::fromStdString(wanted));
    ConversionSettings loaded;
    SettingsStore::Load(loaded);
    EXPECT_EQ(loaded.OutputDir, wanted);
    // The parent "a" is missing, so "b" is not made: Load creates no missing parents.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(wanted)));
}

// The converter's --output-dir replaces the stored folder, so reading the store for it
// creates neither that folder nor the documents folder; the values are those of Load.
TEST_F(SettingsStoreTest, ReadCreatesNoFolder) {
    for (bool stored : {true, false}) {
        // Calling SetUp again empties the store and removes the documents folder before the second
        // pass.
        SetUp();
        const std::string wanted = test::MakeTempDir("stored") + "/out";
        if (stored)
            Put("OutputDir", QString::fromStdString(wanted));
        Put("Width", 2400);
        ConversionSettings read;
        SettingsStore::Read(read);
        EXPECT_EQ(read.Width, 2400);
        EXPECT_EQ(
            read.OutputDir,
            stored ? wanted : (Documents() + QStringLiteral("/My Converted Files")).toStdString());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(wanted)));
        EXPECT_FALSE(QFileInfo::exists(Documents()));
        ConversionSettings loaded;
        SettingsStore::Load(loaded);
        // Load gives the same values as Read; only the folder creation differs.
        EXPECT_EQ(loaded, read);
    }
}

}  // namespace
}  // namespace lv
