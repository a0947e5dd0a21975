// Must not compile: the window logic's target has no Qt on its path.
#include <QString>

int probe() {
    return QString().size();
}
