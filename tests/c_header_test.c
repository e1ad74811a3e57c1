#include <pilecap/pilecap.h>
#include <stdio.h>

int main(void) {
  int32_t r = IVARNO(0);
  if (r != 1) {
    fprintf(stderr, "IVARNO(0) returned %d, expected 1\n", (int)r);
    return 1;
  }
  return 0;
}
