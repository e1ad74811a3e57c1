! One list-directed read as gfortran performs it, for the read table.
!   read_case KIND COUNT FILE
! KIND: i (default integers, start value -99), r (doubles, start value -99.5),
!       s (one integer, start value 0: the stop-request poll; a missing file leaves 0).
! Prints one result line:
!   ok V1 ... Vn next "LINE"   (or next <eof>): values after the read and the line the next read gets
!   error item K V1 ... Vn     the read failed at item K (gfortran's message names it)
!   eof V1 ... Vn              the file ended during the read
!   missing V1                 the file could not be opened
program read_case
  implicit none
  character(len=16) :: kind_arg, n_arg
  character(len=4096) :: path, msg, nextline
  integer :: n, ios, i, u, k, at
  integer(4) :: iv(32)
  real(8) :: rv(32)
  character(len=:), allocatable :: vals

  call get_command_argument(1, kind_arg)
  call get_command_argument(2, n_arg)
  call get_command_argument(3, path)
  read (n_arg, *) n
  iv = -99
  rv = -99.5d0
  if (kind_arg == 's') iv = 0

  open (newunit=u, file=trim(path), status='old', action='read', iostat=ios)
  if (ios /= 0) then
    write (*, '(a,1x,i0)') 'missing', iv(1)
    stop
  end if
  msg = ' '
  if (kind_arg == 'r') then
    read (u, *, iostat=ios, iomsg=msg) (rv(i), i = 1, n)
  else
    read (u, *, iostat=ios, iomsg=msg) (iv(i), i = 1, n)
  end if

  vals = ''
  do i = 1, n
    vals = vals // ' ' // value_text(i)
  end do

  if (ios == 0) then
    read (u, '(a)', iostat=k) nextline
    if (k == 0) then
      write (*, '(4a)') 'ok', vals, ' next "', trim(nextline) // '"'
    else
      write (*, '(3a)') 'ok', vals, ' next <eof>'
    end if
  else if (ios < 0) then
    write (*, '(2a)') 'eof', vals
  else
    at = index(msg, 'item ')
    k = 0
    if (at > 0) read (msg(at + 5:), *, iostat=i) k
    if (k > 0) then
      write (*, "(a,i0,a)") "error item ", k, vals
    else
      write (*, "(2a)") "error item ?", vals
    end if
  end if
  close (u)

contains

  function value_text(j) result(t)
    integer, intent(in) :: j
    character(len=:), allocatable :: t
    character(len=40) :: buf
    if (kind_arg == 'r') then
      if (rv(j) /= rv(j)) then
        buf = 'NaN'
      else if (abs(rv(j)) > huge(rv(j))) then
        if (rv(j) > 0) then
          buf = 'Infinity'
        else
          buf = '-Infinity'
        end if
      else
        write (buf, '(es24.16e3)') rv(j)
      end if
    else
      write (buf, '(i0)') iv(j)
    end if
    t = trim(adjustl(buf))
  end function value_text

end program read_case
