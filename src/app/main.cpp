// Tessaroll: the application starts in Main, which shows the start window.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
