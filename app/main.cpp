#include "core/app/AppDelegate.h"

int main(int argc, char *argv[])
{
    return applicationMain(argc, argv, [] { return new AppDelegate; });
}
