! Unformatted sequential records as gfortran writes them, for the unformatted table.
!   unformatted_records DIR
! Writes each record alone into DIR/NN.bin and prints "NN ITEMS" for it, ITEMS naming what
! the record holds: iV a 32-bit integer, dV a double, aW:TEXT a text of W characters
! (TEXT assigned to it, so padded or cut), "-" nothing.
program unformatted_records
  implicit none
  character(len=1024) :: dir
  integer :: u
  character(len=8) :: c8
  character(len=3) :: c3
  call get_command_argument(1, dir)

  call start(1, 'i12 i3 i1')
  write (u) 12_4, 3_4, 1_4
  close (u)
  call start(2, 'd1.5 i2')
  write (u) 1.5d0, 2_4
  close (u)
  call start(3, '-')
  write (u)
  close (u)
  call start(4, 'i-1 i-2147483648 i2147483647')
  write (u) -1_4, -huge(1_4) - 1_4, huge(1_4)
  close (u)
  call start(5, 'd-0.0 d0.1 d-2.5e-300 d1e300')
  write (u) -0.0d0, 0.1d0, -2.5d-300, 1.0d300
  close (u)
  call start(6, 'i3 i1 i0 d3.1415927410125732')
  write (u) 3_4, 1_4, 0_4, dble(3.1415927)
  close (u)
  call start(7, 'a8:PILE i5 a3:ABCD')
  c8 = 'PILE'  ! padded with blanks
  c3 = 'ABCD'  ! cut
  write (u) c8, 5_4, c3
  close (u)

contains

  subroutine start(n, items)
    integer, intent(in) :: n
    character(len=*), intent(in) :: items
    character(len=1100) :: path
    write (path, '(a,"/",i2.2,".bin")') trim(dir), n
    open (newunit=u, file=trim(path), form='unformatted', access='sequential', &
          status='replace', action='write')
    write (*, '(i2.2,1x,a)') n, items
  end subroutine start

end program unformatted_records
