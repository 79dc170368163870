// The starfall page's program: the browser host (WebHost.h).
#include "hosts/web/WebHost.h"

int main() { return web::runWeb(); }
