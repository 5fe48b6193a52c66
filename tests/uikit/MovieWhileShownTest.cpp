/*
 * Checks that MovieWhileShown ties a QMovie to its label's visibility. After attach, the movie is
 * expected to stand still whenever the label is off screen, whether the label or its window is
 * hidden. It should run, with a frame ready at once, whenever the label is shown, even though it
 * was started before attach.
 */
#include "uikit/MovieWhileShown.h"

#include <QLabel>
#include <QMovie>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(MovieWhileShownTest, TheMovieRunsExactlyWhileItsLabelIsOnScreen)
{
    QWidget window;
    auto* label = new QLabel(&window);
    auto* movie = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading.gif"), QByteArray(), label);
    ASSERT_TRUE(movie->isValid());
    label->setMovie(movie);
    movie->start();
    MovieWhileShown::attach(movie, label);
    // The movie was started above, so NotRunning here shows that attach stopped it because the
    // label is not yet on screen.
    EXPECT_EQ(movie->state(), QMovie::NotRunning) << "a label not yet shown";

    window.show();
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_FALSE(movie->currentPixmap().isNull()) << "the first frame shows at once";
    window.hide();
    EXPECT_EQ(movie->state(), QMovie::NotRunning) << "hidden with its window";
    window.show();
    label->hide();
    EXPECT_EQ(movie->state(), QMovie::NotRunning) << "hidden on its own";
    label->show();
    EXPECT_EQ(movie->state(), QMovie::Running);

    // Deleting the movie while its label lives checks that later hide and show events of the label
    // touch no destroyed movie.
    delete movie;
    label->hide();
    label->show(); // the movie gone first is left alone
}

} // namespace
