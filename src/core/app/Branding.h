#pragma once

#include "app/GlobalVars.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

// The branding file `vcinfo.dll` beside the executable: an INI text stored scrambled line by line,
// each character as a hexadecimal pair XOR-ed with the branding key.
class TBranding {
public:
    static constexpr const char* FileName = "vcinfo.dll";

    // The branding file in the given program folder.
    static QString BrandingFilePath(const QString& programFolder);
    // Plain text of one scrambled line; nullopt when a pair is not hexadecimal.
    static std::optional<QString> DescrambleLine(const QString& line);
    // Scrambled form of one plain line (what brandtool writes).
    static QString ScrambleLine(const QString& line);

    // Reads and descrambles the file. False, with `errorText()` set, when the file is missing or
    // unreadable or a pair is not hexadecimal.
    bool Load(const QString& filePath);

    QString applicationTitle() const { return FName; }
    const TGlobalVars& globalVars() const { return FGlobalVars; }
    // Tests point the links at a local server.
    void setGlobalVars(const TGlobalVars& vars) { FGlobalVars = vars; }
    QString errorText() const { return FErrorText; }

private:
    bool ParsePlainLines(const QStringList& plainLines);

    QString FName;
    TGlobalVars FGlobalVars;
    QString FErrorText;
};

} // namespace brivantor
