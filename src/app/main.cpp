/*
 * Runs the program through runApplication and returns its exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return vocitor::app::runApplication(argc, argv);
}
