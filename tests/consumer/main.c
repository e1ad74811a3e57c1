/* Calls the engine the way another program would: a request other than 7 does
   nothing and returns 1. */
#include <pilecap/pilecap.h>
#include <stdio.h>
#include <string.h>

#define TEXT(x) #x
#define VERSION_TEXT(major, minor) TEXT(major) "." TEXT(minor)

int main(void) {
  int32_t r = IVARNO(0);
  if (r != 1) {
    fprintf(stderr, "IVARNO(0) returned %d, expected 1\n", (int)r);
    return 1;
  }
  if (strcmp(PILECAP_VERSION, VERSION_TEXT(PILECAP_VERSION_MAJOR, PILECAP_VERSION_MINOR)) != 0) {
    fprintf(stderr, "PILECAP_VERSION %s disagrees with its major and minor numbers\n", PILECAP_VERSION);
    return 1;
  }
  return 0;
}
