/*
 * Drives the network distribution dialog through its widgets, found by object name, and checks
 * three things: what it refuses, what its password validator lets through, and the text inside the
 * QR code it builds. The fixture replaces the dialog's QR code runner with a lambda that records
 * what would have been shown: how many frames, how many close signals came first, whether the
 * frame is resizable, and the code picture. generate() fills both fields and clicks the button,
 * and the tests read only those records afterwards. unscramble() undoes the client's scrambling so
 * the decoded code can be compared field by field. Local configuration is reset around each test,
 * so a stored language cannot carry over between tests.
 */
#include "preferences/DlgDistributionNetwork.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/LocalConfigReset.h"
#include "tests/support/QrCodeReader.h"
#include "uikit/FramelessWindow.h"
#include "uikit/VnDlgQRCode.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QValidator>
#include <gtest/gtest.h>

namespace {

// The camera's side of the scrambler: the step is the last character, and of
// the two printable codes that can give one character ('!' and '~') only '~'
// can stand in a text this client builds.
QByteArray unscramble(const QByteArray& text)
{
    // An empty text has no step character, so it comes back unchanged.
    if (text.isEmpty())
        return text;
    // The step is the last byte's distance from 33; for example, a trailing '#' (35) gives step 2.
    const long long step = static_cast<unsigned char>(text.back()) - 33;
    // Only the bytes before the step character are decoded, and their count n also enters every
    // offset as n*n.
    const long long n = text.size() - 1;
    QByteArray plain = text.left(int(n));
    for (long long i = 0; i < n; ++i) {
        const int out = static_cast<unsigned char>(plain[int(i)]);
        // The forward mapping only ever yields 33..126, so no candidate can produce a byte outside
        // that range and it is kept as it is.
        if (out < 33 || out > 126)
            continue;
        // Candidates are tried from 126 downwards and the first match wins, which is how '~' is
        // chosen over '!' when both land on the same byte.
        for (int code = 126; code >= 33; --code) {
            const long long s = code + n * n + i * step;
            // This is the forward mapping: code + n*n + i*step, folded back into 33..126 once it
            // passes 126. With n=3, i=1, step=2, 'a' (97) gives 108 ('l') unfolded; with n=3, i=0,
            // 126 gives 135, folded to (135-126)%94+33 = 42.
            if ((s < 127 ? s : (s - 126) % 94 + 33) == out) {
                plain[int(i)] = char(code);
                break;
            }
        }
    }
    return plain;
}

class WifiDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        vntest::resetLocalConfig();
        // The runner stands in for showing the frame. It reads the close count at that moment, so
        // closedBeforeFrame tells whether signalClose came before the code appeared.
        dialog.setQRCodeRunner([this](QDialog& frame, VnDlgQRCode& content) {
            ++framesShown;
            closedBeforeFrame = closed.count();
            framePicture = content.findChild<QLabel*>(QStringLiteral("lab_QRCode"))->pixmap(Qt::ReturnByValue);
            // The downcast assumes the frame handed to the runner is a FramelessWindow.
            frameResizable = static_cast<FramelessWindow&>(frame).isResizable();
        });
    }
    void TearDown() override
    {
        vntest::resetLocalConfig();
    }

    // The object names must match the dialog's widgets; otherwise findChild returns null.
    QLineEdit* edit(const char* name) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); }
    QLabel* error() { return dialog.findChild<QLabel*>(QStringLiteral("lab_ErrorDesc")); }
    void generate(const QString& name, const QString& password)
    {
        edit("lEdt_Name")->setText(name);
        edit("lEdt_Password")->setText(password);
        // Clicking takes the same path a user does: validation first, and the runner only if the
        // input passes.
        dialog.findChild<QPushButton*>(QStringLiteral("pBtn_GenerateQRCode"))->click();
    }

    DlgDistributionNetwork dialog;
    QSignalSpy closed { &dialog, &DlgDistributionNetwork::signalClose };
    int framesShown = 0;
    // It stays -1 until the runner runs, which separates "never shown" from "shown with no close
    // before it".
    int closedBeforeFrame = -1;
    bool frameResizable = true;
    QPixmap framePicture;
};

} // namespace

TEST_F(WifiDialog, RefusesInputWithItsMessageAndShowsNoCode)
{
    // The error label starts hidden before any click.
    EXPECT_TRUE(error()->isHidden());
    const struct {
        const char* what;
        QString name;
        QString password;
        QString message;
    } cases[] = {
        { "both empty: the name first", "", "", "WiFi名称为空" },
        { "no name", "", "12345678", "WiFi名称为空" },
        { "no password", "home", "", "WiFi密码为空" },
        { "seven characters", "home", "1234567", "WiFi密码为8到63位" },
    };
    // The first case shows that the name is checked before the password, and the last is one
    // character short of eight.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        generate(c.name, c.password);
        EXPECT_EQ(error()->text(), c.message);
        EXPECT_FALSE(error()->isHidden());
        // A refused input must neither reach the runner nor ask the dialog to close.
        EXPECT_EQ(framesShown, 0);
        EXPECT_EQ(closed.count(), 0);
    }
}

TEST_F(WifiDialog, PasswordFieldTakesWhatWpaTakes)
{
    const QValidator* validator = edit("lEdt_Password")->validator();
    // ASSERT stops here, so the loop never calls through a null validator.
    ASSERT_NE(validator, nullptr);
    const struct {
        QString text;
        bool refused;
    } cases[] = {
        { "pass word", false },
        { "1234", false }, // still being typed
        { QString(63, QLatin1Char('a')), false },
        { QString(64, QLatin1Char('a')), true },
        { "tab\there", true },
        { QStringLiteral("密码密码密码密码"), true },
    };
    // "1234" may be too short but is not Invalid, since more can still be typed; 63 characters
    // pass, while 64, a tab or non-ASCII text are refused.
    for (const auto& c : cases) {
        QString text = c.text;
        // The cursor sits at the end, as if the text had just been typed.
        int position = text.size();
        EXPECT_EQ(validator->validate(text, position) == QValidator::Invalid, c.refused) << c.text.toStdString();
    }
}

TEST_F(WifiDialog, CodeCarriesNameSpacedPasswordAndTheLanguageAndComesAfterTheClose)
{
    const struct {
        const char* language;
        QByteArray code;
    } cases[] = { { "chinese", "zh_CN" }, { "english", "en_US" }, { "", "en_US" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Base::CSingleton<VnLocalConfig>::Instance().SetValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        const int before = closed.count();
        // A name of two blanks must get past the empty-name check and appear unchanged.
        generate(QStringLiteral("  "), QStringLiteral("my pass word"));
        ASSERT_EQ(framesShown, 1);
        EXPECT_EQ(closedBeforeFrame, before + 1) << "the dialog asks to close before the code shows";
        EXPECT_FALSE(frameResizable);

        const QList<QByteArray> lines = unscramble(vntest::readQRCode(framePicture)).split('\n');
        ASSERT_EQ(lines.size(), 7) << unscramble(vntest::readQRCode(framePicture)).toStdString();
        EXPECT_EQ(lines[0], "o1");
        EXPECT_EQ(lines[1], "rvms_lan");
        EXPECT_EQ(lines[3], "  ") << "a name of blanks is a name";
        EXPECT_EQ(unscramble(lines[4]), "my pass word");
        EXPECT_EQ(lines[5], "0" + c.code);
        // The count is reset so that each case can expect exactly one frame.
        framesShown = 0;
    }
}

TEST_F(WifiDialog, EachClickBuildsANewCode)
{
    QSet<QByteArray> codes;
    for (int i = 0; i < 6; ++i) {
        generate(QStringLiteral("home"), QStringLiteral("12345678"));
        // The same name and password are clicked six times; at least two different code texts must
        // come out.
        codes.insert(vntest::readQRCode(framePicture));
    }
    EXPECT_EQ(framesShown, 6);
    EXPECT_GT(codes.size(), 1);
}
