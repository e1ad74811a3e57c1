! The curve export file of the "export" fixture, written from closed forms with the
! file's layouts: one vertical 40 ft pile (L = 480 in, head at the origin, ground at the
! head), D = 24 in, four export steps (120 in), in one elastic-subgrade layer with
! k = 50 pci (p = k D y = 1200 y per inch), side friction 2 psi, tip resistance 100 psi.
!   p-y:  p = 1200 y times the length the station stands for (60 in at the head and the
!         tip, 120 in inside), at the export deflections 0.1, 0.5, 1.0 in, mirrored.
!   axial: the clay-type t-z shape of a driven pile in this soil (movements as a
!         fraction of D, resistance ratios), times 2 psi and the half-step's share
!         F/2 = pi D (120 in) / 2 (pi as the single-precision 3.1415927); two halves
!         inside the pile; the last station adds the tip load q = Q (w / 1.2)**0.5,
!         Q = 100 psi x 36.9137 in2, read linearly between the tip curve's points.
!   torsion: the same half curves, movements over R = 12 in, resistances times R.
program export_fixture
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: zf(10) = [0.0_dp, 0.0016_dp, 0.0031_dp, 0.0057_dp, 0.008_dp, 0.01_dp, 0.02_dp, &
                                   0.03_dp, 0.05_dp, 0.1_dp]
  real(dp), parameter :: rr(10) = [0.0_dp, 0.3_dp, 0.5_dp, 0.75_dp, 0.9_dp, 1.0_dp, 0.8_dp, 0.8_dp, 0.8_dp, 0.8_dp]
  real(dp), parameter :: tw(10) = [0.0_dp, 0.0001_dp, 0.005_dp, 0.01_dp, 0.05_dp, 0.1_dp, 0.2_dp, 0.4_dp, &
                                   0.8_dp, 5.0_dp]
  real(dp), parameter :: defl(3) = [0.1_dp, 0.5_dp, 1.0_dp]
  real(dp) :: D, L, h, F, Q, tq(10), w(10), t(10), y, p, x, pi2
  integer :: j, k, blk, nst
  character(len=*), parameter :: f3 = '(3I10)', fst = '(I10,F10.4)', fpt = '(1P,I10,2(1X,G15.8))', &
                                 fval = '(1P,10X,6(1X,G15.8))', f2 = '(I10,I10)'

  D = 24.0_dp
  L = 480.0_dp
  nst = 4
  h = L / nst
  pi2 = acos(-1.0_dp) / 2.0_dp

  write(*, f3) 1, 3, 1
  ! Pile data: length, head, the direction rows of BETA 90, ALPHA 0, then mid-step sections.
  write(*, f3) 1, nst, 0
  write(*, fval) L
  write(*, fval) 0.0_dp, 0.0_dp, 0.0_dp
  write(*, fval) sin(pi2), cos(pi2) * cos(0.0_dp), cos(pi2) * sin(0.0_dp)
  write(*, fval) -cos(pi2), sin(pi2) * cos(0.0_dp), sin(pi2) * sin(0.0_dp)
  write(*, fval) 0.0_dp, -sin(0.0_dp), cos(0.0_dp)
  do j = 1, nst
    write(*, fst) j, (j - 0.5_dp) * h
    write(*, fval) D, 36.9137_dp, 2549.65_dp, 2549.65_dp, 29.0e6_dp, 5.7106e10_dp
  end do

  ! p-y springs at the nodes.
  write(*, f3) 1, nst + 1, 1
  do j = 1, nst + 1
    write(*, fst) j, (j - 1) * h
    write(*, f3) 1, 5, 6
    do k = 1, 5
      if (k <= 2) then
        y = -defl(4 - k)
      else
        y = defl(k - 2)
      end if
      p = 1200.0_dp * y * merge(h / 2.0_dp, h, j == 1 .or. j == nst + 1)
      write(*, fpt) k, y, p
    end do
  end do

  ! Tip curve of the axial block.
  Q = 100.0_dp * 36.9137_dp
  do k = 1, 10
    tq(k) = Q * sqrt(tw(k) / (0.05_dp * D))
  end do

  F = real(3.1415927, dp) * D * h
  do blk = 2, 3
    write(*, f3) 1, nst + 1, blk
    do j = 1, nst + 1
      write(*, fst) j, (j - 1) * h
      write(*, f2) 1, 19
      do k = 1, 10
        w(k) = zf(k) * D
        t(k) = rr(k) * 2.0_dp * (F / 2.0_dp)
        if (blk == 3) then
          w(k) = w(k) / (D / 2.0_dp)
          t(k) = rr(k) * 2.0_dp * (F * (D / 2.0_dp) / 2.0_dp)
        end if
        ! Inside the pile both half steps add.
        if (j > 1 .and. j < nst + 1) t(k) = t(k) + t(k)
      end do
      do k = 1, 9
        write(*, fpt) k, -w(11 - k), -t(11 - k)
      end do
      do k = 10, 19
        x = t(k - 9)
        if (blk == 2 .and. j == nst + 1) x = x + tip_load(w(k - 9))
        write(*, fpt) k, w(k - 9), x
      end do
    end do
  end do

contains

  real(dp) function tip_load(m)
    real(dp), intent(in) :: m
    integer :: i
    i = 2
    do while (i < 10 .and. m > tw(i))
      i = i + 1
    end do
    tip_load = tq(i - 1) + (m - tw(i - 1)) * (tq(i) - tq(i - 1)) / (tw(i) - tw(i - 1))
  end function tip_load

end program export_fixture
