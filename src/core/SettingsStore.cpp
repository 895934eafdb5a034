/*
 * Reads and writes ConversionSettings through a QSettings store, one value per field name. Read
 * fills each field from its stored value or a fixed default. Load makes sure the documents folder
 * exists, runs Read, then creates a missing output folder. Save writes every field and syncs.
 * Integers pass through ReadInt, which keeps only the low 32 bits of whatever number was stored.
 */
#include "core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace lv {

namespace {

QSettings Store() {
    return QSettings(QStringLiteral("Corvanti"), QStringLiteral("Lumivane"));
}

// A stored integer, or `fallback` when the value is missing or not a number. Stored
// values wrap to 32 bits as the registry's DWORDs do, so 4294967295 reads as -1.
int32_t ReadInt(const QSettings& store, const char* name, int32_t fallback) {
    const QVariant value = store.value(QLatin1String(name));
    if (!value.isValid()) {
        return fallback;
    }
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok) {
        return fallback;
    }
    // The casts through quint64 and uint32_t keep only the low 32 bits: 4294967296 reads as 0 and
    // 4294967298 as 2, while a negative number that fits in 32 bits keeps its value.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<quint64>(number)));
}

void WriteInt(QSettings& store, const char* name, int32_t value) {
    store.setValue(QLatin1String(name), value);
}

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

std::string SettingsStore::DefaultOutputDir() {
    const QString documents = DocumentsFolder();
    QDir().mkpath(documents);
    return (documents + QStringLiteral("/My Converted Files")).toStdString();
}

void SettingsStore::Load(ConversionSettings& s) {
    QDir().mkpath(DocumentsFolder());
    Read(s);
    const QString outputDir = QString::fromStdString(s.OutputDir);
    // An empty OutputDir skips creation entirely.
    if (!outputDir.isEmpty() && !QFileInfo::exists(outputDir)) {
        QDir().mkdir(outputDir);  // one level only; a failure is ignored
    }
}

void SettingsStore::Read(ConversionSettings& s) {
    const QSettings store = Store();
    // The default path is built here rather than through DefaultOutputDir, so Read never creates a
    // folder.
    const QString defaultDir = DocumentsFolder() + QStringLiteral("/My Converted Files");
    // A stored OutputDir wins over the default even when it is empty; the default applies only
    // when the key is absent.
    s.OutputDir = store.value(QStringLiteral("OutputDir"), defaultDir).toString().toStdString();
    s.SplitPPT = ReadInt(store, "SplitPPT", 0);
    s.GenHTML = ReadInt(store, "GenHTML", 1);
    s.NoBrand = ReadInt(store, "NoBrand", 0);
    s.NoPrint = ReadInt(store, "NoPrint", 0);
    s.OpenDest = ReadInt(store, "OpenDest", 1);
    s.ControlType = ReadInt(store, "ControlType", 1);
    s.AutoplayMode = ReadInt(store, "AutoplayMode", 0);
    s.KeepAnimations = ReadInt(store, "KeepAnimations", 0);
    s.BlankEnd = ReadInt(store, "BlankEnd", 0);
    s.Width = ReadInt(store, "Width", 640);
    s.Height = ReadInt(store, "Height", 480);
    s.JpgQlt = ReadInt(store, "JpgQlt", 75);
    s.BgColor = ReadInt(store, "BgColor", 0);
    s.PlayerPage = ReadInt(store, "PlayerPage", 0);
    s.RestartAfter = ReadInt(store, "RestartAfter", 50);
    s.Transcript = ReadInt(store, "Transcript", 2);
}

void SettingsStore::Save(const ConversionSettings& s) {
    QSettings store = Store();
    WriteInt(store, "SplitPPT", s.SplitPPT);
    WriteInt(store, "GenHTML", s.GenHTML);
    WriteInt(store, "NoBrand", s.NoBrand);
    WriteInt(store, "NoPrint", s.NoPrint);
    WriteInt(store, "OpenDest", s.OpenDest);
    store.setValue(QStringLiteral("OutputDir"), QString::fromStdString(s.OutputDir));
    WriteInt(store, "ControlType", s.ControlType);
    WriteInt(store, "AutoplayMode", s.AutoplayMode);
    WriteInt(store, "KeepAnimations", s.KeepAnimations);
    WriteInt(store, "BlankEnd", s.BlankEnd);
    WriteInt(store, "Width", s.Width);
    WriteInt(store, "Height", s.Height);
    WriteInt(store, "JpgQlt", s.JpgQlt);
    WriteInt(store, "BgColor", s.BgColor);
    WriteInt(store, "PlayerPage", s.PlayerPage);
    WriteInt(store, "RestartAfter", s.RestartAfter);
    WriteInt(store, "Transcript", s.Transcript);
    store.sync();  // a failed write is ignored
}

}  // namespace lv
