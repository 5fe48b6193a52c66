#include "CloudAnswers.h"

CloudAnswers& CloudAnswers::instance()
{
    // Never destroyed: requests may still end while the process ends.
    static auto* answers = new CloudAnswers();
    return *answers;
}

void CloudAnswers::notify()
{
    emit instance().answered();
}
