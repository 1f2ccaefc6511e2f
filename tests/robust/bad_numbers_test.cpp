// Numbers a user types or a script gives that are not numbers a document can hold: "nan",
// "inf", "1e999", "-1e999". They are refused where they enter: none reaches the art, a style
// or the preferences, and the next label is drawn as usual.
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include "robust_fixture.h"
#include "script/script_parser.h"

using namespace robust;

namespace {

const QStringList kBadNumbers{"nan", "inf",  "-inf", "1e999", "-1e999",
                              "NaN", "1e39", "1e30", "-3e38"};

// Typing each bad number in every field named PREFIX…, each followed by `after`.
QString typeAll(const QString& prefix, const QString& after = QString()) {
    QString script;
    for (const QString& bad : kBadNumbers)
        script += QStringLiteral("set \"%1*\" \"%2\"\n").arg(prefix, bad) + after;
    return script;
}

const char* kDrawLabel = "move 100 100\ndown 100 100\nwait 0.2\ndrag 200 160\nup 200 160\n"
                         "wait 0.3\n";

int artCount(const QJsonObject& d) {
    int n = 0;
    for (const QJsonValue& layer : d["document"]["layers"].toArray())
        n += static_cast<int>(layer["art"].toArray().size());
    return n;
}

// Pointers of the numbers beyond any page: a value typed out of range reached the art.
QStringList hugeNumbers(const QJsonValue& value, const QString& pointer = QString()) {
    QStringList huge;
    if (value.isDouble() && std::fabs(value.toDouble()) > 1e7)
        huge << pointer + QStringLiteral(" = ") + QString::number(value.toDouble());
    if (value.isArray()) {
        const QJsonArray a = value.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            huge << hugeNumbers(a.at(i), pointer + QLatin1Char('/') + QString::number(i));
    }
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            huge << hugeNumbers(it.value(), pointer + QLatin1Char('/') + it.key());
    }
    return huge;
}

// The first text of the document's art, depth first.
QJsonObject firstText(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    if (o["type"] == QStringLiteral("text"))
        return o;
    for (const char* key : {"layers", "art", "children"}) {
        for (const QJsonValue& child : o[key].toArray()) {
            const QJsonObject found = firstText(child);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

} // namespace

class BadNumbers : public RobustTest {
  protected:
    // Runs `script`, draws a label, and checks the document and the preferences.
    void runAndDraw(const QString& script, const QStringList& mustType) {
        const Result r = run(QStringLiteral("new\ntool \"Rovavu Tool\"\n") + script + kDrawLabel);
        ASSERT_EQ(r.code, 0) << r.failure.toStdString();
        for (const QString& name : mustType)
            EXPECT_TRUE(typed.contains(name)) << name.toStdString() << " was not typed into";
        const QJsonObject d = dump();
        EXPECT_TRUE(badNumbers(d["document"]).isEmpty())
            << badNumbers(d["document"]).join("\n").toStdString();
        EXPECT_TRUE(hugeNumbers(d["document"]).isEmpty())
            << hugeNumbers(d["document"]).join("\n").toStdString();
        EXPECT_TRUE(badNumbers(d["preferences"]).isEmpty())
            << badNumbers(d["preferences"]).join("\n").toStdString();
        EXPECT_GT(artCount(d), 0) << "no label drawn";
        // The label's text sits at the end of its pole, where the drag ended.
        const QJsonArray anchor = firstText(d["document"])["anchor"].toArray();
        ASSERT_EQ(anchor.size(), 2);
        EXPECT_LT(std::hypot(anchor[0].toDouble() - 200, anchor[1].toDouble() - 160), 100)
            << anchor[0].toDouble() << " " << anchor[1].toDouble();
        // The plug-in writes the rest of its settings when it shuts down.
        host->shutdown();
        const QJsonObject prefs = dump()["preferences"].toObject();
        EXPECT_FALSE(prefs.isEmpty());
        EXPECT_TRUE(badNumbers(prefs).isEmpty()) << badNumbers(prefs).join("\n").toStdString();
        // What was typed never reaches the store (a damaged file's own values stay as they are).
        if (!mustType.isEmpty()) {
            EXPECT_TRUE(hugeNumbers(prefs).isEmpty())
                << hugeNumbers(prefs).join("\n").toStdString();
        }
        if (qEnvironmentVariableIsSet("ROBUST_SHOW"))
            qInfo() << typed;
        if (qEnvironmentVariableIsSet("ROBUST_SHOW"))
            qInfo().noquote() << QJsonDocument(d).toJson() << QJsonDocument(prefs).toJson();
    }
};

TEST_F(BadNumbers, PanelFields) {
    runAndDraw(typeAll("PAN"),
               {"PANzoneZoom", "PANzoneEpaisseur", "PANzoneCorps", "PANzoneAngleHampe",
                "PANzoneLongueurHampe", "PANzoneMargeHoriz", "PANzoneMargeVerti",
                "PANzoneDecalageX", "PANzoneDecalageY", "PANzoneAttache", "PANzoneIncrement"});
}

TEST_F(BadNumbers, PreferencesDialog) {
    runAndDraw(QStringLiteral("flyout 9\n") + typeAll("PRE") + "click PREokBT\n",
               {"PREzoneEpaisseur", "PREzoneZoom", "PREzoneCorps", "PREzoneAttache",
                "PREzoneDecalageX", "PREzoneDecalageY", "PREzoneMargeHoriz", "PREzoneMargeVerti",
                "PREzoneArrondi", "PREzoneMagnetisme"});
}

TEST_F(BadNumbers, ColoursDialog) {
    QString script = "flyout 5\n";
    for (int target = 0; target < 2; ++target)
        for (int type = 0; type < 3; ++type)
            script +=
                QStringLiteral("choose COUcontoursFondsOuTexte %1\nchoose COUtypeCouleur %2\n")
                    .arg(target)
                    .arg(type) +
                typeAll("COU");
    runAndDraw(script + "click COUokBT\n",
               {"COUzoneGris", "COUzoneRouge", "COUzoneVert", "COUzoneBleu", "COUzoneCyan",
                "COUzoneMagenta", "COUzoneJaune", "COUzoneNoir"});
}

TEST_F(BadNumbers, ArrowEditor) {
    runAndDraw(QStringLiteral("flyout 6\n") + typeAll("EDI") + "click EDIokBT\n",
               {"EDIpositionX", "EDIpositionY"});
}

TEST_F(BadNumbers, LabelEditor) {
    runAndDraw(QStringLiteral("flyout 7\n") + typeAll("FOR") + "click FORokBT\n",
               {"FORpositionX", "FORpositionY"});
}

// Script numbers that are not finite stop the run at their line, before the host sees them.
TEST_F(BadNumbers, ScriptNumbers) {
    const QStringList lines{"move nan 0",           "down 1e999 0", "drag 0 -inf", "up 0 NaN",
                            "new 1e999 10",         "new 10 nan",   "wait inf",    "wait nan",
                            "window PANEL 1e999 0", "click X 0 nan"};
    for (const QString& line : lines) {
        QString reason;
        EXPECT_FALSE(rvhost::parseScriptLine(line, 3, &reason).has_value()) << line.toStdString();
        EXPECT_TRUE(reason.contains("not a number"))
            << line.toStdString() << ": " << reason.toStdString();
    }
    // Finite, but beyond any document: a single-precision point would be infinite.
    for (const QString line : {"move 1e39 0", "down 0 -2e7", "click X 1e300 0"}) {
        QString reason;
        EXPECT_FALSE(rvhost::parseScriptLine(line, 3, &reason).has_value()) << line.toStdString();
        EXPECT_TRUE(reason.contains("out of range"))
            << line.toStdString() << ": " << reason.toStdString();
    }
    QString reason;
    EXPECT_TRUE(rvhost::parseScriptLine("move -1e7 1e7", 3, &reason).has_value())
        << reason.toStdString();
    const Result r = run("new\ntool \"Rovavu Tool\"\nmove nan 0\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.failure.startsWith("t.rvs:3: ")) << r.failure.toStdString();
}

// A preference file with finite values no label can hold (edited by hand, or damaged): they
// count as missing, and the label is drawn with the defaults.
class HugeStoredValues : public BadNumbers {
  protected:
    void SetUp() override {
        QFile file(dir.filePath("prefs.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QJsonObject keys;
        for (const char* key : {"RayonArrondi", "MargeHorizTexte", "MargeVertiTexte", "Epaisseur",
                                "Corps", "Zoom", "Attache", "DecalageX", "DecalageY"})
            keys[key] = QJsonObject{{"type", "real"}, {"value", -3e38}};
        // A store that holds this key is not a first start.
        keys["PanneauVisible"] = QJsonObject{{"type", "bool"}, {"value", true}};
        file.write(QJsonDocument(QJsonObject{{"format", "rovavu-preferences"},
                                             {"version", 1},
                                             {"sections", QJsonObject{{"QOREtiq", keys}}}})
                       .toJson());
        file.close();
        BadNumbers::SetUp();
    }
};

TEST_F(HugeStoredValues, CountAsMissing) {
    runAndDraw(QString(), {});
}
