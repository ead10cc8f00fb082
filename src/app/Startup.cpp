#include "app/Startup.h"

namespace startup {

bool Main()
{
    return false;
}

}  // namespace startup
