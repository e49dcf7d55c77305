SET TimeZone = 'Europe/Paris';
CREATE TABLE people (id int, name text, born date, hired timestamptz, contract date);
INSERT INTO people VALUES
 (1, 'Zoë "Zo" Brandt', '1904-02-29', '1998-03-01 09:15:00', '1940-07-01'),
 (2, 'Łukasz, Jr.', NULL, '1944-06-15 10:30:00', NULL),
 (3, 'Ana', '1950-12-31', NULL, '2004-02-29'),
 (4, 'Bo', '1936-02-29', '1951-01-01 00:00:00', '1936-02-29');
